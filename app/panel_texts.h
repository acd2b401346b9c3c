#pragma once

#include <string>

/// The texts of the settings panel's three fields: the ant count, the randomness and the speed.
/// As the garden keeps them, those of the last "Anwenden": the ant count as clamped, the other
/// two as typed.
struct TPanelTexts {
    std::string AntCount = "2000";
    std::string Randomness = "0.2";
    std::string Speed = "1";

    friend bool operator==(const TPanelTexts&, const TPanelTexts&) = default;
};
