#pragma once
// Rows of a list panel made from a template object: row `index` of `rows`, created from
// `original` inside `content` (and activated) when it does not exist yet. Rows are reused on
// every refresh and never removed.

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Instantiate.h"

namespace ui {

template <class Row>
Row* TemplateRowAt(std::vector<engine::Handle<Row>>& rows, size_t index, engine::GameObject* original,
                   engine::RectTransform* content, const std::string& owner) {
  if (index < rows.size())
    if (Row* row = rows[index].Get()) return row;
  if (original == nullptr || content == nullptr) {
    engine::Log::Error(owner + ": no row template or row container");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*original, &content->GetGameObject());
  Row* row = copy ? copy->GetComponent<Row>() : nullptr;
  if (row == nullptr) {
    engine::Log::Error(owner + ": the row template has no " + typeid(Row).name());
    return nullptr;
  }
  copy->SetActive(true);
  if (index < rows.size())
    rows[index] = engine::Handle<Row>(row);
  else
    rows.emplace_back(row);
  return row;
}

}  // namespace ui
