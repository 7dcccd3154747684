#pragma once
// Helpers shared by the diagram library's tests: a model with one shape of every library kind,
// byte streams through an in-memory archive (ModelBytes.h), and an offscreen image to draw on.
#include "ModelBytes.h"
#include "korvane/QZDataModel.h"
#include "platform/archive/CArchive.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace kvtest {

// Fills the model with a rectangle, an ellipse, a line, a path, a label, an image, a ports
// shape, a composite (with a nested composite), two links between ports, a window-control shape
// and a page background, all with custom properties.
void BuildEveryKind(CQZDataModel& model);
// A readable dump of the model's content (class, keys, geometry, properties, links) used to
// compare two models.
std::string Describe(const CQZDataModel& model);
std::string OutputDir();

}  // namespace kvtest
