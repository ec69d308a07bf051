#pragma once

#include <QString>

// A number as the screens show it: its negative sign is the minus sign "−", not a hyphen.
QString shownNumber(double value);

// The text with every hyphen that stands before a number ("-90", "-0.5") turned into the
// minus sign; hyphens within words and markup stay.
QString withMinusSigns(const QString& text);
