#include "CompositorFrames.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace {

void AddGlobal(void* offered, wl_registry* /*registry*/, std::uint32_t /*name*/,
               const char* interface, std::uint32_t /*version*/) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        *static_cast<bool*>(offered) = true;
    }
}

void RemoveGlobal(void* /*offered*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {AddGlobal, RemoveGlobal};

}  // namespace

bool CompositorDrawsFrames() {
    // WAYLAND_DISPLAY names the display, as it does for Qt.
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return true;
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &offered);
    // One round trip: the compositor has announced all its globals by its end.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered || !answered;
}
