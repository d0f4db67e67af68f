#pragma once

// The rounding chooser's logic: picture codes turned into its controls and words, and back.

#include <QString>
#include <QStringList>

namespace shell {

/// The state of the rounding chooser's controls, as item indices of its groups.
struct ControlliArrotondamento {
    bool decimaliOk = false;  // "Utilizza i decimali": the decimals page is in use
    int cifreInt = 1;         // "Nessuno", "Unità", "Decine", "Centinaia", "Migliaia", "Altro"
    QString multiplo = QStringLiteral("1");  // "Arrotondare esattamente di"
    int zeri = 0;                            // the zeros group: two items, or seven for "Unità"
    int cifreDec = 1;                        // "uno", "due ", "tre  ", "quattro", "sei", "otto"
    int visDec = 0;                          // the display group, items by vociVisualizzaDecimali
};

inline constexpr int interoAltro = 5;

QStringList vociCifreIntere();
/// The zeros group: the two-item form, or the seven-item form for "Unità" (item 1).
QStringList vociZeri(int cifreInt);
QStringList vociCifreDecimali();
/// The display group for a digits item.
QStringList vociVisualizzaDecimali(int cifreDec);

/// The picture code the controls stand for; "Altro" with a bad number shows the error of
/// TestoInInteroMsg and gives 0.
int CodiceDaControlli(const ControlliArrotondamento& c);
/// Sets the controls for a code; the decimal controls stay as they are for codes 33 to 40.
void ControlliDaCodice(int codice, ControlliArrotondamento& c);
/// Whether the chooser offers the code: 0, a negative multiple ("Altro") or a code its items
/// stand for. Codes such as 9, 20, 33 to 40 or 999 are none.
bool CodiceArrotondamentoOfferto(int codice);
/// The code in words; codes 33 to 40 leave testo as it was.
void DescrizioneArrotondamento(int codice, QString& testo);

}  // namespace shell
