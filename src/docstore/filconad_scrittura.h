#pragma once

// FILCONAD export of a document: the field formatter, the writer of user layouts, the
// built-in layouts 1-11 and Coop, and the export entry with its log line.

#include "docstore/documento.h"
#include "docstore/filconad.h"
#include "docstore/totali_doc.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace docstore {

/// The FILCONAD settings of the printing dialog's "Filconad/EDI" page.
struct ParametriFilconad {
    QString CodiceFornitoreGdo;
    int TipoTracciatoFilconad = 2;
    bool FilconadUnico = false;
    bool FilconadSaltaQtaZero = false;
    bool PiuCodiciFornitore = false;
};

/// What an export run reads besides the document.
struct ContestoFilconad {
    ParametriFilconad parametri;
    int tipoDoc = 1;  ///< the current document type
    bool NumerazioneAlfaOk = true;
    bool opzioneNaturaIva = false;
    int TipoArrAliquotaIva = 14;
    ParametriTotali totali;  ///< PrezziIvaInclusa, OmaggiOk and the VAT slots' rounding
    /// Trimmed text of field n of the article with that code; empty when none.
    std::function<QString(const QString& codice, int campo)> campoArticolo;
    /// The number asked for by field 382 ("Filconad", "Numero Progressivo"); the default
    /// when empty.
    std::function<int(int predefinito)> leggiNumero;
};

/// The settings of the run for the current document, the articles from its archive; field 382
/// asks its number through serviziFilconad().LeggiNumero.
[[nodiscard]] ContestoFilconad ContestoFilconadCorrente(const ParametriFilconad& p);

/// One field of a user layout; bad widths set erroreLettura. trasformaNumerici is the
/// layout's option 0..3.
[[nodiscard]] QString FormattaCampoFilconad(const QString& valore, const QString& larghezza,
                                            const QString& tipoDato, const QString& riempi,
                                            const QString& allinea, const QString& arrTrasf,
                                            const QString& prefisso, const QString& suffisso,
                                            int trasformaNumerici, bool& erroreLettura);

/// The supplier and cooperative codes and the layout type of a document.
struct CodiciFilconad {
    QString fornitore;
    QString cooperativa;
    int tipo = 0;
};
[[nodiscard]] CodiciFilconad CodiciFilconadDoc(const Rec_TestFatt2v& t, const ParametriFilconad& p);

/// The lines (without line breaks) a user layout writes for the document.
[[nodiscard]] QStringList RigheFilconadTracciato(const Rec_TestFatt2v& t, const RigheDoc& righe,
                                                 const ContestoFilconad& c,
                                                 const TracciatoFilconad& tracciato,
                                                 const QString& codiceFornitore,
                                                 const QString& codiceCooperativa);
/// The lines of a built-in layout 1-11 (6 and 9 excepted); empty for another type.
[[nodiscard]] QStringList RigheFilconadFisso(const Rec_TestFatt2v& t, const RigheDoc& righe,
                                             const ContestoFilconad& c, int tipo,
                                             const QString& codiceFornitore,
                                             const QString& codiceCooperativa);
/// The lines of the Coop layout.
[[nodiscard]] QStringList RigheFilconadCoop(const Rec_TestFatt2v& t, const RigheDoc& righe,
                                            const ContestoFilconad& c,
                                            const QString& codiceFornitore);

/// Adds the lines to the file (FilconadUnico) or writes it whole, trying three times; a
/// failure leaves the old file as it was and shows "Scrittura su " + file.
[[nodiscard]] platform::Result ScriviFileFilconad(const QString& file, const QStringList& righe,
                                                  bool unico);

/// The current document with a user layout into file.
platform::Result EsportaFilconadTracciato(const QString& file, const QString& codiceFornitore,
                                          const QString& codiceCooperativa, bool quiet, int tipo,
                                          const ContestoFilconad& c);
platform::Result ScriviFilconadTracciato(const QString& file, const QString& codiceFornitore,
                                         const QString& codiceCooperativa, bool quiet, int tipo,
                                         const QString& fileTracciato, const ContestoFilconad& c);
platform::Result EsportaFilconadFisso(const QString& file, const QString& codiceFornitore,
                                      const QString& codiceCooperativa, bool quiet, int tipo,
                                      const ContestoFilconad& c);
platform::Result EsportaFilconadCoop(const QString& file, const QString& codiceFornitore,
                                     const ContestoFilconad& c);

/// The log line of an export.
[[nodiscard]] QString RigaLogFilconad(int tipo, const QString& codiceFornitore,
                                      const QString& codiceCooperativa);

/// What the FILCONAD export needs of the store's windows.
struct ServiziFilconad {
    /// Installed by docstore::ui::installa(). The EURITMO invoice export of the current
    /// document with the supplier code (EsportaFatturaEDI); true when exported.
    std::function<bool(const QString& codiceFornitore)> EsportaFatturaEDI;
    /// Installed by docstore::ui::installa(). Asks a number with a caption and a label; the
    /// default when the user cancels.
    std::function<int(const QString& titolo, const QString& richiesta, int predefinito)>
        LeggiNumero;
    /// Installed by docprint::installa(). Loads the document parameters of the store's current
    /// type and series into its DocTypeParams (CaricaParametriTipoDocumento): the layout list
    /// takes the additional-data titles of its field catalogue from them.
    std::function<void()> CaricaParametriTipoDocumento;
};
ServiziFilconad& serviziFilconad();

/// Exports the current document by its layout type into file (the printing dialog names it
/// with NomeFileFilconad) and logs it (module log kind 10). Layout type 9 is the EURITMO
/// invoice export (serviziFilconad().EsportaFatturaEDI) with the supplier code.
/// c: ContestoFilconadCorrente with the window's number question.
void ExportFilconadDocument(const QString& file, const ContestoFilconad& c, bool quiet);

}  // namespace docstore
