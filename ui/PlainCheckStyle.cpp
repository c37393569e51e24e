/*
 * Takes over a single primitive, the check box indicator drawn for a QMenu, and hands every other
 * request to the base style.
 */
#include "PlainCheckStyle.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOption>

PlainCheckStyle::PlainCheckStyle() = default;

void PlainCheckStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    // Menus draw a checkable item's indicator as a check box.
    if (element != PE_IndicatorCheckBox || qobject_cast<const QMenu*>(widget) == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!(option->state & State_On)) return;
    // A tick across the box's area, in the colour of the item's text.
    const QRectF area = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    // In a 13 by 13 rect at the origin, area spans 1.5 to 11.5, so the tick runs (1.5, 6.5), (5.5,
    // 11.5), (11.5, 1.5).
    QPainterPath tick;
    tick.moveTo(area.left(), area.center().y());
    tick.lineTo(area.left() + area.width() * 0.4, area.bottom());
    tick.lineTo(area.right(), area.top());
    const bool selected = (option->state & State_Selected) != 0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(
        QPen(option->palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1.6,
             Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // drawPath also fills an open path, so a leftover brush would turn the tick into a solid
    // triangle.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}
