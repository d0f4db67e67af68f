#pragma once

// The EURITMO sender data file "Mitt_EDI.dat" and the mapping of the header's additional
// data to the items of each message.

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace docstore {

/// Message kinds (TipoMessaggioEDI).
inline constexpr int EdiInvoic = 0;
inline constexpr int EdiDesadv = 1;
inline constexpr int EdiOrders = 2;

/// The 19 texts of the sender, in the order of the file.
enum class TestoMittente {
    Edit_Edi_Mitt_1,
    Edit_RAGSOCF,
    Edit_INDIRF,
    Edit_CITTAF,
    Edit_PROVF,
    Edit_CAPF,
    Edit_NAZIOF,
    Edit_PIVANAZF,
    Edit_TRIBUNALE,
    Edit_LICIMPEXP,
    Edit_CCIAA,
    Edit_CAPSOC,
    Edit_PIVAINT,
    Edit_CODFISC,
    Edit_TELEFONO,
    Edit_TELEFAX,
    Edit_TELEX,
    Edit_EMAIL,
    Edit_Edi_CodNad,
};
inline constexpr int NumTestiMittente = 19;

/// What "Mitt_EDI.dat" holds: the sender and the answer-number cells of the three grids.
struct MittenteEdi {
    int ComboBox_Edi_Mitt_2 = 0;
    std::array<QString, NumTestiMittente> testi;
    int ComboBox_Edi_CodNad = 1;
    /// Column 1 of the grids INVOIC, DESADV, ORDERS, row 1 first.
    std::array<QStringList, 3> griglie;

    const QString& testo(TestoMittente t) const { return testi[std::size_t(t)]; }
    QString& testo(TestoMittente t) { return testi[std::size_t(t)]; }
    bool operator==(const MittenteEdi&) const = default;
};

/// What a read of the file gives.
struct LetturaMittenteEdi {
    MittenteEdi dati;
    /// A number could not be read (it reads 0): SegnalaDatiErrati with the file name.
    bool datiErrati = false;
    /// The version line was empty: the grids hold the default answer numbers.
    bool predefiniti = false;
};

/// Qualifier codes of the two combo boxes by item index; empty outside.
[[nodiscard]] QString QualificatoreMittente(int indice);
[[nodiscard]] QString QualificatoreCodNad(int indice);
/// The combo boxes' item texts.
[[nodiscard]] QStringList VociQualificatoreMittente();
[[nodiscard]] QStringList VociQualificatoreCodNad();
/// The label of the sender text in the window.
[[nodiscard]] QString EtichettaMittente(TestoMittente t);

/// Item labels (n from 1); empty outside 1..10 (INVOIC) or 1..4.
[[nodiscard]] QString EtichetteEdiInvoic(int n);
[[nodiscard]] QString EtichetteEdiDesadv(int n);
[[nodiscard]] QString EtichetteEdiOrders(int n);
/// Default answer numbers (n from 1); 0 outside.
[[nodiscard]] int DefaultEdiInvoic(int n);
[[nodiscard]] int DefaultEdiDesadv(int n);
[[nodiscard]] int DefaultEdiOrders(int n);
[[nodiscard]] int NumVociEdi(int tipo);
[[nodiscard]] QString EtichettaEdi(int tipo, int n);
[[nodiscard]] int DefaultEdi(int tipo, int n);
/// The default answer numbers of a kind as grid cells.
[[nodiscard]] QStringList GrigliaPredefinita(int tipo);
/// The mapping setting of a kind from its grid: each cell cleaned and ended by "|".
[[nodiscard]] QString CorrispondenzaDaGriglia(const QStringList& griglia);

/// Reads the file's bytes (Windows-1252, CR LF or LF). Never fails: what is missing reads
/// empty, and an empty version line gives the default grids.
[[nodiscard]] LetturaMittenteEdi LeggiMittenteEdi(const QByteArray& bytes);
/// The whole file.
[[nodiscard]] QByteArray ScriviMittenteEdi(const MittenteEdi& m);

/// "Mitt_EDI.dat" in CartellaParametri.
[[nodiscard]] QString FileMittenteEDI();
/// A missing file gives empty texts and the default grids with ok true; a file that cannot
/// be read gives the same with the failure, logged as "CaricaDa >>> " + path.
[[nodiscard]] platform::Result CaricaMittenteEdi(const QString& percorso,
                                                 LetturaMittenteEdi& lettura);
/// Writes the file whole; a failure (a full disk) leaves the old file as it was.
[[nodiscard]] platform::Result SalvaMittenteEdi(const QString& percorso, const MittenteEdi& m);

/// The mapping settings CorrispEdiInvoic, CorrispEdiDesadv, CorrispEdiOrders as kept in the
/// shared per-user settings; empty when never saved.
[[nodiscard]] QString CorrispondenzaEdi(int tipo);
void ImpostaCorrispondenzaEdi(int tipo, const QString& lista);

}  // namespace docstore
