#pragma once

// The interface translation layer: a phrase dictionary, off for the user and exercised by tests.

#include <QString>
#include <QStringList>

namespace base {

inline constexpr int MaxFrasiDizionario = 6000;

/// The translation layer's state. The layer is off for the user; tests turn it
/// on through attivaPerTest to exercise the dictionary.
struct StatoTraduzione {
    int LinguaInterfaccia = -1;  // 1 Italiano ... 6 Personalizzata; -1 until read
    bool RaccoltaFrasiOk = false;
    QStringList FrasiDizionario;
    QStringList TraduzioniDizionario;
    int NumFrasiDizionario = 0;
    bool DizionarioDaCaricare = true;
    bool attivaPerTest = false;
};

StatoTraduzione& statoTraduzione();

/// Always false for the user.
bool TraduzioneAttiva();
/// The gate or the tests' switch: whether phrases are looked up at all.
bool translationLayerOn();

/// The phrase in the chosen language; unchanged ("&" included) while the layer is off.
QString TraduciFrase(const QString& frase);
QString Traduci(const QString& frase);
/// Empty for a text of blanks and control characters, else " " + translation + " ".
QString TraduciCornice(const QString& testo);

/// Reads the language from "Lingua.dat" in CartellaDatiSys; 1 when missing or below 1.
void LeggiLingua();
/// Reads "Dizionario_KVZ.dat" in CartellaDati; a missing file gives an empty dictionary.
void CaricaDizionario();

struct PartiFrase {
    QString prefisso;
    QString nucleo;
    QString suffisso;
};
/// Splits at the first and last letter (A-Z, a-z and à è é ì ò ù).
PartiFrase DividiFrase(const QString& frase);
/// Only the letters A-Z and a-z, in upper case.
QString SoloLettereMaiuscole(const QString& testo);
bool FraseDaRaccogliere(const QString& nucleo);
/// Appends one line to the dictionary file; skipped silently when it cannot be written.
void AggiungiFraseDizionario(const QString& frase);

/// For the windows that keep the language they were last translated into: true when
/// the window is to be translated now, and then the stamp takes LinguaInterfaccia.
bool DaTradurreConTimbro(int& timbroLingua);

}  // namespace base
