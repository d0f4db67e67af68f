#pragma once

// The document store's routines that layout values and tags call: totals, field helpers,
// bills of materials and the electronic-invoice data. The values take a table of them, so
// tests pass their own; the program's is serviziDocumento(), filled by docprint::installa()
// with the store's routines over its current document, type and settings.

#include "docstore/documento.h"

#include <QString>

#include <array>
#include <functional>

namespace docprint {

/// Each member says what a layout value falls back on while it is empty.
struct ServiziDocumento {
    /// Installed by docprint::installa(). (1 - c/100) x (1 - b/100) x (1 - a/100); empty: 1.
    std::function<double(double a, double b, double c)> FattoreSconti;
    /// Installed by docprint::installa(). The row is free of charge; empty: false.
    std::function<bool(const docstore::ARTC& riga)> RigaOmaggio;
    /// Installed by docprint::installa(). The tax of VAT slot n (1..4) with its extra cent; empty:
    /// 0.
    std::function<double(const docstore::Rec_TestFatt2v& testata, int n)> ImpostaAliquotaArr;
    /// Installed by docprint::installa(). The total with withholding and split contribution; empty:
    /// 0.
    std::function<double(const docstore::Rec_TestFatt2v& testata)> TotaleDocLordo;
    /// Installed by docprint::installa(). The total, with the VAT under split payment; empty: 0.
    std::function<double(const docstore::Rec_TestFatt2v& testata)> TotaleDocConIva;
    /// Installed by docprint::installa(). "20+15" and the like; empty: "".
    std::function<QString(int sc2, int sc3, double sc1)> TestoSconti;
    /// Installed by docprint::installa(). Unit prices of the type's side include VAT; empty: false.
    std::function<bool(int tipo)> PrezziIvaInclusa;
    /// Installed by docprint::installa(). Picture code of the type's unit prices; empty: 12.
    std::function<int(int tipo)> ArrotPrezziDoc;
    /// Installed by docprint::installa(). Picture code of row amounts; empty: 12.
    std::function<int()> ArrotImportiDoc;

    /// Installed by docprint::installa(). The VAT nature, else the rate; empty: "".
    std::function<QString(double iva)> TestoIvaRiga;
    /// Installed by docprint::installa(). The description of a VAT value; empty: "".
    std::function<QString(double iva)> DescrCodiceIva;
    /// Installed by docprint::installa(). A quantity in letters ("AEGH,MZ"); empty: "".
    std::function<QString(double quantita)> PrezzoInCodice;
    /// Installed by docprint::installa(). The packages caption: etichetta or predefinita by the
    /// packages setting; empty: predefinita.
    std::function<QString(const QString& etichetta, const QString& predefinita)> EtichettaColli;
    /// Installed by docprint::installa(). Picture code of packages; empty: the quantities'.
    std::function<int()> DecimaliColli;
    /// Installed by docprint::installa(). The special-row kind of a code (0 "QTA", 1, 2 "PRZ"), -1
    /// for an ordinary row; empty: -1.
    std::function<int(const QString& codice)> RigaSpecialeCodice;
    /// Installed by docprint::installa(). The due dates with amounts within max characters; empty:
    /// "".
    std::function<QString(const docstore::Rec_TestFatt2v& testata, int max)> TestoScadenzeDoc;
    /// Installed by docprint::installa(). The due dates alone within max characters; empty: "".
    std::function<QString(const docstore::Rec_TestFatt2v& testata, int max)> CampoScadenzeDoc;
    /// Installed by docprint::installa(). Reads the shared settings again, so that the
    /// captions of the charges are those another workstation may have given since; a print
    /// run and the layout editor call it once at their start. Empty: nothing is read.
    std::function<void()> CaricaNomiSpese;
    /// Installed by docprint::installa(). Captions of transport, sundry, stamp duty,
    /// withholding, contributions as the settings in memory hold them; empty: the suite's
    /// defaults.
    std::function<std::array<QString, 5>()> NomiSpese;
    /// Installed by docprint::installa(). Numeric field n of the row's article; empty: 0.
    std::function<double(const docstore::ARTC& riga, int n)> CampoNumArticolo;
    /// Installed by docprint::installa(). The short description of the article found by its code
    /// (CercaElemArticolo, kind 1), "" when not found; empty: "".
    std::function<QString(const QString& codice)> DescrizioneBreveArticolo;
    /// Installed by docprint::installa(). The raw text of field n of the article found by its code,
    /// "" when not found; empty: "".
    std::function<QString(const QString& codice, int n)> CampoArticoloDaCodice;
    /// Installed by docprint::installa(). The row's article (its link, else by code, then by
    /// description when the settings say so); empty: none.
    std::function<archive::ELEM*(const docstore::ARTC& riga)> ArticoloDiRiga;
    /// Installed by docprint::installa(). The trimmed raw text of field n of the row's article,
    /// "" when it has none; empty: "".
    std::function<QString(const docstore::ARTC& riga, int n)> CampoArticoloRiga;
    /// Installed by docprint::installa(). The raw text of the field named nome of the row's
    /// article, "" when it has none or the archive no such field; empty: "".
    std::function<QString(const docstore::ARTC& riga, const QString& nome)> CampoArticoloDaNome;
    /// Installed by docprint::installa(). The document's macros and additional-data tags expanded;
    /// empty: the text.
    std::function<QString(const docstore::Rec_TestFatt2v& testata, const QString& testo)>
        EspandiCampiDoc;
    /// Installed by docprint::installa(). Sets the default values of the type's additional data;
    /// true when one changed; empty: false.
    std::function<bool(bool impostaDefault)> DefaultCampiAggiuntivi;
    /// Installed by docprint::installa(). The short description (field 79, else 3) of the
    /// article of the component whose TipoPdp is n in the row's bill of materials, which it
    /// loads; "" when none; empty: "".
    std::function<QString(const docstore::ARTC& riga, int n)> ComponenteDistinta;
    /// Installed by docprint::installa(). The trimmed raw text of field position n of the
    /// document's customer (sales) or supplier record, found by NOMECLIFATT; "" when none;
    /// empty: "".
    std::function<QString(int tipo, const docstore::Rec_TestFatt2v& testata, int n)>
        CampoAnagrafica;
    /// Installed by docprint::installa(). Line n (1..8) of the firm's heading; empty: "".
    std::function<QString(int n)> RigaIntestazione;
    /// Installed by docprint::installa(). Electronic-invoice datum n (1..47 the firm's settings,
    /// 51..92 the document's, reloaded on request); empty: "".
    std::function<QString(int codice, bool ricarica)> DatoElettronico;
};

ServiziDocumento& serviziDocumento();

}  // namespace docprint
