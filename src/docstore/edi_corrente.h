#pragma once

// The EURITMO export of the current document: the run's state and settings, and the sender
// data with the mapping saved for every workstation.

#include "docstore/edi_esportazione.h"
#include "docstore/edi_mittente.h"
#include "platform/result.h"

#include <QString>

namespace docstore {

/// Unit state of the EURITMO export. The printing dialog's Filconad/EDI page sets the
/// options before an export.
struct StatoEdi {
    int TipoMessaggioEDI = EdiInvoic;
    int ModoEsportazioneEDI = EdiModoFinestra;
    bool EsportazioneConfermata = false;
    QString CodiceFornitoreEDI;
    StatoEsportazioneEdi esportazione;
    bool FilconadUnico = false;
    bool FilconadEstensioneTxt = false;
    bool PiuCodiciFornitore = false;
    int TipoTracciatoFilconad = 2;
    QString CodiceFornitoreGdo;
    /// The file-name suffix of the current type's print parameters.
    QString suffissoFile;
    /// The file the last export wrote, empty when it wrote none.
    QString ultimoFile;
};

StatoEdi& statoEdi();

/// The current document (header, rows, type, year, series).
[[nodiscard]] DocumentoEdi DocumentoEdiCorrente();
/// Every setting of a run over the current document: the sender given, the mapping
/// settings, the options of statoEdi(), the system settings and the run's archives.
[[nodiscard]] ParametriEdi ParametriEdiCorrenti(const MittenteEdi& mittente);
/// The mapping settings are read again from the shared settings first.
void CaricaCorrispondenzeEdi();

/// Writes "Mitt_EDI.dat" and the three mapping settings (the shared settings file is read
/// first, then rewritten). The mapping is kept in memory and saved even when the sender's
/// file cannot be written; a failure leaves the file it hit as it was and is returned.
[[nodiscard]] platform::Result SalvaParametriEDI(const MittenteEdi& m);

}  // namespace docstore
