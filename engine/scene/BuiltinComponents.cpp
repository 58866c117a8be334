/*
 * Makes Spinner known to the type registry, so content files can name it as a component type.
 */
#include "engine/scene/BuiltinComponents.h"

#include "engine/scene/Spinner.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void RegisterSceneComponents() {
  TypeRegistry::Instance();  // Transform and RectTransform
  RegisterType<Spinner>("Spinner");
}

}  // namespace engine
