// Animation templates: one SVG text with ${expression} holes, filled in once per frame.
// Expressions see i (frame number from 1), n (frame count) and t (0 on the first frame, 1 on
// the last) and a few functions of numbers; results are written as plain decimal numbers.
#pragma once

#include <string>

namespace content {

double evaluateExpression(const std::string& expression, int frame, int frameCount);

std::string expandTemplate(const std::string& text, int frame, int frameCount);

}  // namespace content
