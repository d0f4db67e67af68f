#pragma once

// What the archives need of subsystems built after them.

#include <QString>

#include <functional>

namespace archive {

struct RecArchivio;
struct ELEM;

struct ServiziArchivio {
    /// The document store's switch for the newest customer and supplier fields.
    /// Installed by the document store.
    std::function<bool()> CampiDocRecentiOk;
    /// Appends a warehouse movement of the given type for an article whose stock was typed
    /// by hand: working date, text, article code, description, field 4, new and old stock.
    /// Installed by the document store's core.
    std::function<void(int tipo, int giorno, int mese, int anno, const QString& testo,
                       const QString& codice, const QString& descrizione, const QString& campo4,
                       const QString& nuova, const QString& vecchia)>
        RegistraVariazioneGiacenza;
    /// Tells the document store whether sizes and types are managed for the archive the
    /// record editor opens: enable is insert mode on an articles archive. Installed by the
    /// document store.
    std::function<void(bool enable, const RecArchivio* arc)> SetArticleSizeFlags;
    /// The letters list for one element of the archive. Installed by the mail windows.
    std::function<void(RecArchivio* arc, ELEM* elemento)> ApriLettereElemento;
    /// The e-mail dialog addressed to one element, with its letter models. Installed by the
    /// mail windows.
    std::function<void(RecArchivio* arc, ELEM* elemento)> ApriEmailElemento;
    /// The returnable containers of a customer or supplier, as its latest document of the
    /// working year that has any lists them. Installed by the document printing windows.
    std::function<void(RecArchivio* arc, ELEM* elemento)> ApriTabellaVuotiElemento;
};

ServiziArchivio& serviziArchivio();

}  // namespace archive
