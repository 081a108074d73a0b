/*
 * Holds the editor's latest telemetry. Each read pulls the scope ring, engine values, frame and
 * peaks from a TelemetryReader and runs every meter's ballistics. Each kind of data has a
 * generation counter that is bumped only when its content really changed, so readers copy only
 * when a generation differs from the one they last saw.
 */
#include "skeinframe/live.hpp"

#include <algorithm>
#include <bit>
#include <span>
#include <string>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_core/scope_trigger.hpp"

namespace skeinframe {

namespace {

// Highest ring index a WINDOW-long window may start at and still end inside the ring; with a ring
// of 8 and a window of 3 it is 5.
constexpr std::size_t LAST_START = TelemetryBlock::SCOPE_LEN - Live::WINDOW;

}  // namespace

Live::Live(const Layout& layout) {
    for (const Control& control : layout.controls) {
        if (control.kind.tag != ControlKind::Meter) continue;
        MeterState& m = meters.emplace_back();
        m.control = control.id;
    }
}

const MeterState* Live::meter(ControlId control) const {
    for (const MeterState& m : meters) {
        if (m.control == control) return &m;
    }
    return nullptr;
}

MeterState* Live::meter(ControlId control) {
    return const_cast<MeterState*>(static_cast<const Live&>(*this).meter(control));
}

void Live::read(TelemetryReader& reader, double now) {
    // The ring is polled only on the first read or once refresh seconds have passed; the short
    // circuit keeps reader.scope uncalled in between.
    if ((!scope_time || now - *scope_time >= scope.refresh) && reader.scope(ring)) {
        scope_time = now;
        ++scope_generation;
        const std::size_t start = core_telemetry::trigger(ring, WINDOW, scope.trigger_level);
        if (start > LAST_START) {
            fatal("the scope trigger started at " + std::to_string(start) + ", past the ring's last window at " +
                  std::to_string(LAST_START));
        }
        const std::span<const float> taken(ring.data() + start, WINDOW);
        // NaN samples compare unequal, so a window holding one is always taken anew.
        if (!std::ranges::equal(window, taken)) {
            window.assign(taken.begin(), taken.end());
            ++window_generation;
        }
    }

    using Bits = std::array<std::uint32_t, TelemetryBlock::VALUE_COUNT>;
    const std::array<float, TelemetryBlock::VALUE_COUNT> now_values = reader.engine_values();
    // Compared as bit patterns so that an unchanged NaN value equals itself and does not bump the
    // generation on every read.
    if (std::bit_cast<Bits>(now_values) != std::bit_cast<Bits>(values)) {
        values = now_values;
        ++values_generation;
    }

    if (reader.poll_frame()) {
        frame.assign(reader.frame().begin(), reader.frame().end());
        ++frame_generation;
    }

    const ChannelPeaks peaks = reader.take_peaks();
    for (std::size_t slot = 0; slot < engine_peaks.size(); ++slot) engine_peaks[slot] = reader.take_engine_peaks(slot);

    for (MeterState& m : meters) {
        std::uint32_t count = peaks.count;
        std::array<float, 2> input = peaks.peaks;
        if (m.source.kind == MeterSource::Kind::EngineSlot) {
            count = 2;
            // A slot out of range reads as silence.
            input = m.source.slot < engine_peaks.size() ? engine_peaks[m.source.slot] : std::array<float, 2>{0, 0};
        }
        if (m.ballistics.update(count, input[0], input[1], style, now)) {
            m.reading = m.ballistics.reading();
            ++m.generation;
        }
    }
}

}  // namespace skeinframe
