// The shop's scene components, registered for the scene reader; a "new" badge's text.
#include "cosmetics/shop_records.h"

#include "framework/localization/localization.h"

ENGINE_DEFINE_COMPONENT(ShopItemButton)
ENGINE_DEFINE_COMPONENT(CategoryDivider)
ENGINE_DEFINE_COMPONENT(Notification)

void Notification::start() {
  if (text) text->text = Localization::lookupInDictionary("newcaps");
}
