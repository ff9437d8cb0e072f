// The customise tab's badge component, registered for the scene reader.
#include "cosmetics/customise_records.h"

ENGINE_DEFINE_COMPONENT(CustomiseCategoryButton)
