#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace chua {

// What a parameter plane's colour map shows of each point.
enum class Measure { period, lyapunov };

// How a measure's values become colours: the periods 1 to 8 and longer, chaos and none each
// in a colour of its own; or blue below zero, white at zero, red above (λ1).
enum class ColourScale { periods, diverging };

// Everything that differs from one measure to another: a new measure is one row here. The
// command line, the CSV, the pictures and the plane window read these columns.
struct MeasureInfo {
  Measure id;
  std::string_view name;    // `plane --measure NAME`
  std::string_view column;  // the CSV column that holds its value
  ColourScale scale;
  std::string_view legend;        // the legend's title in chua-sim's pictures (UTF-8)
  std::string_view choice;        // its item in the plane window's "Mostrar"
  std::string_view windowLegend;  // the legend's title in the plane window
};

// Every measure once, in the enumerators' order.
inline constexpr MeasureInfo kMeasures[] = {
    {.id = Measure::period,
     .name = "period",
     .column = "period",
     .scale = ColourScale::periods,
     .legend = "period",
     .choice = "período",
     .windowLegend = "período"},
    {.id = Measure::lyapunov,
     .name = "lyapunov",
     .column = "lambda1",
     .scale = ColourScale::diverging,
     .legend = "λ1",
     .choice = "maior expoente (λ1)",
     .windowLegend = "λ1"},
};

constexpr const MeasureInfo& MeasureOf(Measure id) {
  return kMeasures[static_cast<std::size_t>(id)];
}

// The measure `--measure` names; none for an unknown name.
std::optional<Measure> MeasureNamed(std::string_view name);

// The names `--measure` takes, for its message: "period or lyapunov".
std::string MeasureNames();

}  // namespace chua
