#pragma once

// Numbers and amounts in Italian words, and the capitals and name splitting of printed texts.

#include <QString>

namespace base {

/// The integer part of x in Italian words ("zero" for 0); empty from a thousand billions.
QString NumeroInLettere(double x);
/// An amount in words with its decimals by picture code; mode 1 ",words", 2 ",digits",
/// 3 "/words", other "/digits".
QString ImportoInLettere(int codice, int modo, double x);
QString MinuscoleArticoli(const QString& testo, bool mantieniI);
bool NumeroRomano(const QString& testo);
QString MaiuscoleIniziali(const QString& testo);
QString MaiuscoleInizialiParole(const QString& testo);
QString MaiuscoleInizialiRomani(const QString& testo);
QString TitoloDaNomeFile(const QString& percorso);
void DividiCognomeNome(const QString& testo, QString& cognome, QString& nome);
/// 1-based position of the blank that ends the surname; a "*" in the text becomes
/// that blank.
int PosSeparaCognome(QString& testo);
QString PosSeparaCognomeTesto(QString& testo);

}  // namespace base
