#pragma once

// Which of the creation window's sending, signing, saving and unlocking commands show, and
// the services they call.

#include "docstore/campi_doc.h"
#include "docstore/documento.h"

#include <QString>

#include <functional>

namespace docprint {

/// The state the sending and signing buttons follow.
struct CondizioniPulsantiFE {
    int RadioGroup_pec = 0;  ///< 0 automatic, 1 sending only, 2 signing only, 3 neither
    bool CheckBox_VisPec = false;
    bool anteprimaVisibile = false;  ///< the document's XML file is shown
    bool pecConfigurata = false;     ///< "arF23Xml.dat" has a way to send
    bool firmaConfigurata = false;   ///< "arF23Xml.dat" has a way to sign
    int tipoDocumento = 1;
    bool FirmaDigitaleFEOk = true;
    bool TrasmissioneSdIOk = true;
    bool InvioPortaleFEOk = false;
    int modo = 0;
    bool bloccata = false;  ///< "Fattura incompleta (Bloccare la creazione del file XML)"
    bool versoPrivati = false;
    bool modificabile = true;
    int opzioneSblocca = 1;  ///< line 205 of the document print parameters
};

struct StatoPulsantiFE {
    bool pec = false;
    bool firma = false;
    QString testoPec;
    QString suggerimentoPec;
    bool sblocca = false;
    bool salva = false;  ///< "Salva doc." and "Stampa", mode 0 only
};

[[nodiscard]] StatoPulsantiFE CalcolaPulsantiFE(const CondizioniPulsantiFE& c);

/// The program's settings and services behind those commands; tests pass their own.
struct ServiziPulsantiFE {
    bool FirmaDigitaleFEOk = true;
    bool TrasmissioneSdIOk = true;
    bool InvioPortaleFEOk = false;
    bool pecConfigurata = false;
    bool firmaConfigurata = false;
    int opzioneSblocca = 1;
    /// The courtesy PDF prepared for the document; attached at opening in mode 0.
    QString pdfCortesia;
    /// The document's XML name computed anew (a stored name ignored), no extension.
    QString nomeXmlNuovo;
    /// The phases dialog on the document's signing step for the window's XML file (its name
    /// without folder and extension; empty: the document's stored one); true when the signed
    /// file was filed.
    std::function<bool(const QString& nomeXml)> firma;
    /// Sends the window's XML file (named as for firma) by certified mail, or with portale only
    /// marks the document as loaded on the portal; true when sent or marked.
    std::function<bool(bool portale, const QString& nomeXml)> invia;
    /// Saves the document whole with this header and these rows; false when it failed.
    std::function<bool(const docstore::Rec_TestFatt2v& t, const docstore::RigheDoc& righe)>
        salvaDocumento;
    /// Prints the document through its layout.
    std::function<void()> stampa;
    /// The user holds the right to change documents.
    std::function<bool()> dirittoModifica;
    /// The firm's e-invoice settings window; true when it saved them.
    std::function<bool()> datiDitta;
    /// The chooser of a PDF to attach; "" when nothing was chosen.
    std::function<QString(const QString& cartella)> scegliPdf;
};

}  // namespace docprint
