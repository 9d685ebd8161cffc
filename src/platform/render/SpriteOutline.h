#pragma once

#include "platform/render/RgbaImage.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

class PolygonCollider;

// The most points TraceOutline returns: the tolerance is raised until the outline fits.
constexpr int kMaxOutlinePoints = 32;

// The outer boundary of the largest 4-connected region of pixels with alpha >= alphaThreshold
// (a threshold of 0 counts as 1), in pixel coordinates (origin top-left, pixel (x, y) covers
// x..x+1, y..y+1). Holes are ignored. The boundary is traced with marching squares through the
// pixel centres (crossings placed by the alpha values, so soft edges land between pixels), then
// simplified with Douglas-Peucker to `tolerancePx` and further until it has at most
// kMaxOutlinePoints points. The result winds counter-clockwise in the numbers returned
// (SignedArea > 0; on screen, with y down, that looks clockwise) and has no repeated or
// collinear points. Empty when the image has no such pixels.
std::vector<glm::vec2> TraceOutline(const RgbaImage& image, std::uint8_t alphaThreshold, float tolerancePx);

// The outline of a sprite ("file.svg" or "file.svg#id", under sprites/) in fractions of the
// sprite's box: u 0..1 left to right, v 0..1 top to bottom. Rasterised at kOutlineRasterPx on
// the long side and traced once per file and id; later calls (failures included) come from a
// cache. False and `error` (naming the sprite) when the file is missing, broken or transparent.
constexpr int kOutlineRasterPx = 128;
bool SpriteOutlineUnits(const std::string& spritePath, std::vector<glm::vec2>& outline, float& aspect,
                        std::string& error);
void ClearSpriteOutlineCache();

// The PolygonCollider outline source: the collider's sprite, or else the sprite of the
// SpriteRenderer or Image on its object, mapped onto what that component draws (the renderer's
// quad of `size` centred on the object, flips included; the Image's rect, keeping the sprite's
// proportions with preserveAspect). A collider with its own sprite and neither component maps
// it onto a 1x1 square centred on the object. Logs each failing sprite once.
bool SpriteOutlineForCollider(const PolygonCollider& collider, std::vector<glm::vec2>& outline);

// Installs SpriteOutlineForCollider as the PolygonCollider outline source. Done at start-up
// already; call again after something else replaced the source.
void InstallSpriteOutlineSource();

} // namespace platform
