#pragma once

#include <QByteArray>
#include <QImage>
#include <QPolygonF>
#include <QString>

#include <cstdint>

// Photographs of vehicles at the gate, drawn from a seed: the front of a vehicle in a yard with
// a Brazilian plate on its bumper, in either format, as the camera would give it (a 1280×720
// JPEG). The same seed gives the same bytes.
namespace platescenes {

enum class Quality {
    // Sharp, evenly lit, nearly square to the camera.
    Clean,
    // Smaller, turned and slanted plates, blur, noise, uneven light and strong compression.
    Degraded,
};

struct PlateScene
{
    QString plate; // the characters on the plate, without separators
    bool mercosul = false;
    QPolygonF corners; // the plate's corners in the picture, clockwise from the top left
    QByteArray jpeg;   // the picture

    QImage image() const;
};

constexpr int sceneWidth = 1280;
constexpr int sceneHeight = 720;

// The scene of a seed.
PlateScene scene(std::uint32_t seed, Quality quality);

// The same yard and vehicle without a plate.
QByteArray sceneWithoutPlate(std::uint32_t seed);

// The scene of a given plate (its format follows from its fifth character), at a given
// plate width in pixels, otherwise as the seed draws it.
PlateScene sceneOf(const QString &plate, std::uint32_t seed, Quality quality, int plateWidth = 0);

} // namespace platescenes
