// The vault level element's scene component, registered for the scene reader.
#include "cosmetics/vault_records.h"

ENGINE_DEFINE_COMPONENT(VaultButton)
