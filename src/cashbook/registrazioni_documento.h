#pragma once

// Cash-book movements written from a trade document's rows, and the ParametriRegDoc setting.

#include <QString>

#include <functional>

namespace cashbook {

struct RigaDocumentoPN;

/// Warns about the first gap of the receipts/payments and cash-VAT settings; changes nothing.
void ControllaContiAutomatici();
/// "<" + the row's labelling column + "> ", or empty.
QString EtichettaRigaDoc(const RigaDocumentoPN* riga);
/// The code from the row's category entry (kind 1..4), completed from the default code.
QString CodiceDaCategoria(const RigaDocumentoPN& riga, int tipo, const QString& codicePredefinito);
/// Writes one movement: code, annotation, amount.
using ScriviMovimento = std::function<void(const QString&, const QString&, double)>;
/// One movement per row of the current document with a non-zero amount, each handed to
/// scrivi (AccodaRegistrazione passes ScriviRegistrazione).
void ScriviRegistrazioniRighe(const QString& codice, const QString& annotazione, double importo,
                              const ScriviMovimento& scrivi);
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
