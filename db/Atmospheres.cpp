/*
 * Looks a preset up by its number in a JSON table that is parsed on the first call and kept for
 * the later ones.
 */
#include "db/Atmospheres.h"

#include "db/BuiltinTables.h"

std::optional<AtmospherePreset> atmospherePreset(int n) {
    static const nlohmann::json presets = builtinTable("atmospheres.json");
    for (const auto& p : presets)
        if (p.at("sAtmN").get<int>() == n)
            return AtmospherePreset{n, p.at("name").get<std::string>(),
                                    p.at("sAtm").get<std::vector<std::string>>(),
                                    p.at("sAtmPct").get<std::vector<double>>()};
    return std::nullopt;
}
