#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// A colour as the theme table writes it: components 0 to 255, opacity 0 to 1.
inline QColor colorFrom255(double red, double green, double blue, double alpha)
{
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), float(alpha));
}

// One entry of the theme table. Colour components are 0 to 255, opacities 0 to 1; a gradient
// colour is {red, green, blue, alpha}, stored as written in the table.
struct MyUI {
    QString name = QStringLiteral("Arial");
    double size = 12.0;
    std::int64_t weight = 12; // as written; only 100 to 1000 (a font weight) picks a face
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1.0;
    double bred = 0;
    double bgreen = 0;
    double bblue = 0;
    double balpha = 0;
    QList<std::array<double, 4>> gradual;

    friend bool operator==(const MyUI&, const MyUI&) = default;
};
