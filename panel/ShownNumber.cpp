/*
 * Formats numbers for display with a true minus sign.
 */
#include "panel/ShownNumber.h"

#include "bench/NumberText.h"

#include <QRegularExpression>

QString shownNumber(double value) {
    return withMinusSigns(QString::fromStdString(numberText(value)));
}

QString withMinusSigns(const QString& text) {
    // "x-2" keeps its hyphen because a word character precedes it; "-.5" matches through the
    // optional point.
    static const QRegularExpression signOfANumber(R"((?<![\w.])-(?=\.?\d))");
    return QString(text).replace(signOfANumber, QString(QChar(0x2212)));
}
