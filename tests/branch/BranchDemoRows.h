#pragma once
// Catalogue rows of the demo catalogue: a 20 mm cylinder, a valve without
// its own silencer, a silencer, 4 mm tubes on the cylinders, 5.7 mm common
// tubes and a speed controller.
inline constexpr int kCylinder = 3, kValve = 2, kSilencer = 2, kTube = 2, kCommonTube = 3, kSpeed = 2;
