#pragma once

#include <QProxyStyle>

// The style of the Size and Level menus: a checked item shows a plain check
// mark and an unchecked one nothing, where the application's style would draw
// a check box, empty or ticked, beside every checkable item. Everything else is
// drawn by the application's style.
class PlainCheckStyle : public QProxyStyle {
    Q_OBJECT

public:
    PlainCheckStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
