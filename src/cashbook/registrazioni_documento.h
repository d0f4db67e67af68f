#pragma once

#include <QString>

namespace cashbook {

struct RigaDocumentoPN;

/// Warns about the first gap of the receipts/payments and cash-VAT settings; changes nothing.
void ControllaContiAutomatici();
/// "<" + the row's labelling column + "> ", or empty.
QString EtichettaRigaDoc(const RigaDocumentoPN* riga);
/// The code from the row's category entry (kind 1..4), completed from the default code.
QString CodiceDaCategoria(const RigaDocumentoPN& riga, int tipo, const QString& codicePredefinito);
/// One movement per row of the current document with a non-zero amount, for the
/// registration AccodaRegistrazione is writing.
void ScriviRegistrazioniRighe(const QString& codice, const QString& annotazione, double importo);
/// Converts the document-registration setting from its older form (flag, code, account).
QString RiordinaParametriRegDoc(const QString& testo, bool forzato);
bool ParametriRegDocVuoti(const QString& testo);
/// Fills an empty ParametriRegDoc from its older copy, or with the default.
void AggiornaParametriRegDoc();
QString ParametriRegDocDefault();
/// The number between "[" and "]", read with the picture type of cash-book amounts; 0 when
/// there is none or it is not a number.
double NumeroTraQuadre(const QString& testo);

}  // namespace cashbook
