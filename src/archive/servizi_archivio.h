#pragma once

// What the archives need of subsystems built after them.

#include <functional>

namespace archive {

struct ServiziArchivio {
    /// The document store's switch for the newest customer and supplier fields.
    /// Not available until the document store exists.
    std::function<bool()> CampiDocRecentiOk;
};

ServiziArchivio& serviziArchivio();

}  // namespace archive
