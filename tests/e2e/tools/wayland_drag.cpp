// wayland_drag URI...: a real Wayland drag of the files URI... (text/uri-list), for the end-to-end tests.
//
// It maps a window of its own (app id "zelq-drag-source") on the compositor of WAYLAND_DISPLAY, prints
// "mapped" and then "size WIDTH HEIGHT" whenever the compositor gives it a size, and reads one line "drag SX SY TX TY
// WIDTH HEIGHT" from standard input: output coordinates of a point in its own window, of the drop point, and the
// output's size. With a virtual pointer of its own (wlroots' protocol) it presses the button at SX,SY, starts the drag
// from that press, moves to TX,TY, and releases only once the target has accepted the offer, which proves it has
// handled the drag's entry. It prints how the drag ended and exits: "finished" (the target took the drop and read the
// list), "cancelled" (the drop was refused), or "unanswered" (no target accepted within the limit), or where the drag
// could not start "no-pointer" or "unpressed"; exit 0 for "finished" only, 2 for a usage or connection error.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kLimitMs = 20000;

struct Drag {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    wl_surface* surface = nullptr;
    wl_pointer* pointer = nullptr;
    std::string uris;
    int width = 0, height = 0;
    bool configured = false;
    std::uint32_t pressSerial = 0;
    bool pressed = false;
    bool accepted = false;
    bool dropped = false;
    bool sent = false;
    bool finished = false;
    bool cancelled = false;
};

std::uint32_t Now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Dispatches events until `done` holds or the limit passes; false on the limit or a lost connection.
template <typename Done>
bool DispatchUntil(Drag& drag, Done done, int limitMs = kLimitMs) {
    const std::uint32_t start = Now();
    while (!done()) {
        if (wl_display_dispatch_pending(drag.display) < 0) return false;
        if (done()) break;
        wl_display_flush(drag.display);
        const int left = limitMs - static_cast<int>(Now() - start);
        if (left <= 0) return false;
        if (wl_display_prepare_read(drag.display) != 0) continue;
        pollfd ready{wl_display_get_fd(drag.display), POLLIN, 0};
        if (poll(&ready, 1, left) > 0) {
            if (wl_display_read_events(drag.display) < 0) return false;
        } else {
            wl_display_cancel_read(drag.display);
        }
    }
    return true;
}

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto& drag = *static_cast<Drag*>(data);
    const auto bind = [&](const wl_interface* kind, std::uint32_t wanted) {
        return wl_registry_bind(registry, name, kind, std::min(version, wanted));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        drag.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        drag.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        drag.shell = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && drag.seat == nullptr)
        drag.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0)
        drag.manager = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        drag.pointers =
            static_cast<zwlr_virtual_pointer_manager_v1*>(bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{Global, GlobalRemoved};

void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShell{Ping};

wl_buffer* Buffer(Drag& drag);

// Every configure is answered with a buffer of its size, at once: the compositor lays its windows out
// only once each has, and takes input for a window only where it lies. The size is reported as
// "size WIDTH HEIGHT", so that a caller knows when the window has its place.
void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& drag = *static_cast<Drag*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (drag.width <= 0) drag.width = 200;
    if (drag.height <= 0) drag.height = 200;
    wl_buffer* buffer = Buffer(drag);
    if (buffer == nullptr) return;
    wl_surface_attach(drag.surface, buffer, 0, 0);
    wl_surface_damage(drag.surface, 0, 0, drag.width, drag.height);
    wl_surface_commit(drag.surface);
    drag.configured = true;
    std::printf("size %d %d\n", drag.width, drag.height);
    std::fflush(stdout);
}
const xdg_surface_listener kSurface{SurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
    auto& drag = *static_cast<Drag*>(data);
    if (width > 0) drag.width = width;
    if (height > 0) drag.height = height;
}
void ToplevelClose(void*, xdg_toplevel*) {}
void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, ToplevelBounds, ToplevelCapabilities};

void PointerEnter(void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void PointerMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void PointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t, std::uint32_t state) {
    auto& drag = *static_cast<Drag*>(data);
    if (state != WL_POINTER_BUTTON_STATE_PRESSED) return;
    drag.pressSerial = serial;
    drag.pressed = true;
}
void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void PointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener kPointer{PointerEnter,        PointerLeave,       PointerMotion,     PointerButton,
                                   PointerAxis,         PointerFrame,       PointerAxisSource, PointerAxisStop,
                                   PointerAxisDiscrete, PointerAxisValue120};

// The pointer is asked for once the seat has one (the virtual pointer gives it one): a pointer asked for
// before is inert.
void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto& drag = *static_cast<Drag*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) == 0 || drag.pointer != nullptr) return;
    drag.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(drag.pointer, &kPointer, &drag);
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat{SeatCapabilities, SeatName};

void SourceTarget(void* data, wl_data_source*, const char* mime) {
    if (mime != nullptr) static_cast<Drag*>(data)->accepted = true;
}
void SourceSend(void* data, wl_data_source*, const char*, std::int32_t fd) {
    auto& drag = *static_cast<Drag*>(data);
    std::size_t written = 0;
    while (written < drag.uris.size()) {
        const ssize_t n = write(fd, drag.uris.data() + written, drag.uris.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    drag.sent = true;
}
void SourceCancelled(void* data, wl_data_source*) { static_cast<Drag*>(data)->cancelled = true; }
void SourceDropPerformed(void* data, wl_data_source*) { static_cast<Drag*>(data)->dropped = true; }
void SourceFinished(void* data, wl_data_source*) { static_cast<Drag*>(data)->finished = true; }
void SourceAction(void*, wl_data_source*, std::uint32_t) {}
const wl_data_source_listener kSource{SourceTarget,        SourceSend,     SourceCancelled,
                                      SourceDropPerformed, SourceFinished, SourceAction};

// A plain buffer of the window's size, so that the whole window takes the pointer.
wl_buffer* Buffer(Drag& drag) {
    const int stride = drag.width * 4;
    const int size = stride * drag.height;
    const int fd = memfd_create("wayland_drag", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
    void* pixels = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
        std::memset(pixels, 0x80, static_cast<std::size_t>(size));
        munmap(pixels, static_cast<std::size_t>(size));
    }
    wl_shm_pool* pool = wl_shm_create_pool(drag.shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, drag.width, drag.height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

bool MapWindow(Drag& drag) {
    drag.surface = wl_compositor_create_surface(drag.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(drag.shell, drag.surface);
    xdg_surface_add_listener(shellSurface, &kSurface, &drag);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &drag);
    xdg_toplevel_set_app_id(toplevel, "zelq-drag-source");
    xdg_toplevel_set_title(toplevel, "drag source");
    wl_surface_commit(drag.surface);
    return DispatchUntil(drag, [&] { return drag.configured; });
}

// The command line from standard input, the window's events handled meanwhile.
bool ReadCommand(Drag& drag, std::string& line) {
    for (;;) {
        wl_display_dispatch_pending(drag.display);
        wl_display_flush(drag.display);
        if (wl_display_prepare_read(drag.display) != 0) continue;
        pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(drag.display), POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            wl_display_cancel_read(drag.display);
            return false;
        }
        if ((ready[1].revents & POLLIN) != 0) {
            if (wl_display_read_events(drag.display) < 0) return false;
        } else {
            wl_display_cancel_read(drag.display);
        }
        if ((ready[0].revents & (POLLIN | POLLHUP)) != 0) {
            char c = 0;
            while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') line += c;
            return c == '\n';
        }
    }
}

void Move(zwlr_virtual_pointer_v1* pointer, int x, int y, int width, int height) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), static_cast<std::uint32_t>(x),
                                            static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(width),
                                            static_cast<std::uint32_t>(height));
    zwlr_virtual_pointer_v1_frame(pointer);
}

void Button(zwlr_virtual_pointer_v1* pointer, bool down) {
    zwlr_virtual_pointer_v1_button(pointer, Now(), BTN_LEFT,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
}

// The drag itself; its outcome as printed.
const char* Perform(Drag& drag, int sx, int sy, int tx, int ty, int width, int height) {
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(drag.pointers, drag.seat);
    wl_data_device* device = wl_data_device_manager_get_data_device(drag.manager, drag.seat);
    if (!DispatchUntil(drag, [&] { return drag.pointer != nullptr; })) return "no-pointer";
    wl_display_roundtrip(drag.display);
    Move(pointer, sx, sy, width, height);
    Button(pointer, true);
    if (!DispatchUntil(drag, [&] { return drag.pressed; })) return "unpressed";
    wl_data_source* source = wl_data_device_manager_create_data_source(drag.manager);
    wl_data_source_add_listener(source, &kSource, &drag);
    wl_data_source_offer(source, "text/uri-list");
    wl_data_source_set_actions(source, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
    wl_data_device_start_drag(device, source, drag.surface, nullptr, drag.pressSerial);
    wl_display_roundtrip(drag.display);
    // On the way in steps, as a hand moves: the target sees its entry, then motion over it.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps && !drag.accepted; ++step) {
        Move(pointer, sx + (tx - sx) * step / kSteps, sy + (ty - sy) * step / kSteps, width, height);
        wl_display_roundtrip(drag.display);
    }
    const bool accepted = DispatchUntil(drag, [&] {
        if (!drag.accepted) Move(pointer, tx, ty, width, height);  // a target answers motion
        return drag.accepted || drag.cancelled;
    });
    Button(pointer, false);
    if (!accepted || drag.cancelled) {
        DispatchUntil(
            drag, [&] { return drag.cancelled; }, 2000);
        return drag.cancelled && !accepted ? "cancelled" : "unanswered";
    }
    DispatchUntil(drag, [&] { return drag.finished || drag.cancelled; });
    return drag.finished && drag.sent ? "finished" : drag.cancelled ? "cancelled" : "unanswered";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wayland_drag URI...\n");
        return 2;
    }
    Drag drag;
    for (int i = 1; i < argc; ++i) drag.uris += std::string(argv[i]) + "\r\n";
    drag.display = wl_display_connect(nullptr);
    if (drag.display == nullptr) {
        std::fprintf(stderr, "wayland_drag: no Wayland display\n");
        return 2;
    }
    wl_registry* registry = wl_display_get_registry(drag.display);
    wl_registry_add_listener(registry, &kRegistry, &drag);
    wl_display_roundtrip(drag.display);
    if (!drag.compositor || !drag.shm || !drag.shell || !drag.seat || !drag.manager || !drag.pointers) {
        std::fprintf(stderr, "wayland_drag: the compositor lacks a needed interface\n");
        return 2;
    }
    xdg_wm_base_add_listener(drag.shell, &kShell, &drag);
    wl_seat_add_listener(drag.seat, &kSeat, &drag);
    if (!MapWindow(drag)) {
        std::fprintf(stderr, "wayland_drag: the window could not be mapped\n");
        return 2;
    }
    std::printf("mapped\n");
    std::fflush(stdout);
    std::string line;
    if (!ReadCommand(drag, line)) return 2;
    std::istringstream words(line);
    std::string verb;
    int sx = 0, sy = 0, tx = 0, ty = 0, width = 0, height = 0;
    if (!(words >> verb >> sx >> sy >> tx >> ty >> width >> height) || verb != "drag") {
        std::fprintf(stderr, "wayland_drag: expected \"drag SX SY TX TY WIDTH HEIGHT\"\n");
        return 2;
    }
    const char* outcome = Perform(drag, sx, sy, tx, ty, width, height);
    std::printf("%s\n", outcome);
    std::fflush(stdout);
    wl_display_disconnect(drag.display);
    return std::strcmp(outcome, "finished") == 0 ? 0 : 1;
}
