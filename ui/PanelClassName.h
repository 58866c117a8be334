#pragma once
// The full class name of a panel type ("reward::RdmCollectRewardPanel"): the key of the panel
// registries. Taken from the dynamic type, so a panel registers under its concrete class.

#include <string>
#include <typeinfo>

namespace ui {

std::string PanelClassName(const std::type_info& type);

}  // namespace ui
