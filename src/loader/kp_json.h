// kp_json: a property-list tree written as JSON, so that tools can compare documents.
// Every value object is {"type": code, "value": ...}, without "value" when the object holds
// no content; dictionaries are JSON objects with their keys sorted, arrays are lists, numbers
// are JSON numbers in their shortest exact form. The root dictionary is written as an object
// of its entries. Two spaces of indentation per level, one line per value object.
#pragma once
#include <string>

class KPDictionary;

std::string kp_jsonFromDictionary(const KPDictionary& root);
