#pragma once

// Field access: one field of a record text or element by position or by standard number.

#include "archive/archivio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace archive {

// Raw results are the field's bytes as stored (Windows-1252); trimmed ones are text without
// the characters below 33 at both ends. An invalid position or number gives an empty text,
// 0, false or no change.

[[nodiscard]] QByteArray TestoCampoPos(const RecArchivio* arc, QByteArrayView testo, int pos);
[[nodiscard]] QString TestoCampoPosTrim(const RecArchivio* arc, QByteArrayView testo, int pos);
/// Trimmed and cut before the first "//" (the value without its comment).
[[nodiscard]] QString TestoCampoPosSenzaNota(const RecArchivio* arc, QByteArrayView testo, int pos);
[[nodiscard]] QByteArray TestoCampoNum(QByteArrayView testo, const RecArchivio* arc, int numero);
[[nodiscard]] QString TestoCampoNumTrim(QByteArrayView testo, const RecArchivio* arc, int numero);
[[nodiscard]] QString TestoCampoNumRec(const RecArchivio* arc, const REC_254& rec, int numero);
[[nodiscard]] QString TestoCampoNumSenzaNota(QByteArrayView testo, const RecArchivio* arc,
                                             int numero);
[[nodiscard]] QByteArray TestoCampoPosElemGrezzo(const RecArchivio* arc, const ELEM* e, int pos);
[[nodiscard]] QByteArray TestoCampoNumElemGrezzo(const RecArchivio* arc, const ELEM* e, int numero);
[[nodiscard]] QString TestoCampoPosElemTrim(const RecArchivio* arc, const ELEM* e, int pos);
[[nodiscard]] QString TestoCampoNumElemTrim(const RecArchivio* arc, const ELEM* e, int numero);
[[nodiscard]] QString TestoCampoElemTrim(const ELEM* e, const RecArchivio* arc, int numero);
/// The trimmed field of the element whose CodiceInt is codice; empty when none.
[[nodiscard]] QString TestoCampoElemDaCodice(const RecArchivio* arc, int codice, int pos);
/// The trimmed field number 1.
[[nodiscard]] QString CodiceElemento(const RecArchivio* arc, const ELEM* e);
/// CodiceElemento(arc, e).compare(codice, Qt::CaseInsensitive) == 0, without building the
/// element's text for the ASCII codes that make up most lists.
[[nodiscard]] bool codiceElementoUguale(const RecArchivio* arc, const ELEM* e, QStringView codice);
/// Of the articles archive (statoArchivi()): field 79 when it exists and is filled, else 3.
[[nodiscard]] QString DescrizioneBreveArticolo(const ELEM* e);

/// The trimmed field read as a number by the field's ARRNM picture code.
[[nodiscard]] bool ValoreCampoPos(const RecArchivio* arc, double& valore, QByteArrayView testo,
                                  int pos);
[[nodiscard]] bool ValoreCampoNum(double& valore, QByteArrayView testo, const RecArchivio* arc,
                                  int numero);
[[nodiscard]] bool ValoreCampoPosElem(const RecArchivio* arc, double& valore, const ELEM* e,
                                      int pos);
[[nodiscard]] bool ValoreCampoNumElem(double& valore, const ELEM* e, const RecArchivio* arc,
                                      int numero);

/// The value cleaned, encoded in Windows-1252 and fitted to the field's length replaces the
/// field's characters; a text too short for the field is first padded with blanks.
void ScriviCampoPos(const RecArchivio* arc, REC_254& rec, const QString& valore, int pos);
void ScriviCampoNum(REC_254& rec, const QString& valore, const RecArchivio* arc, int numero);
/// Blanks on the right or cut to length bytes.
[[nodiscard]] QByteArray AdattaLunghezzaCampo(const QByteArray& valore, int lunghezza);

[[nodiscard]] QString NomeCampoPos(const RecArchivio* arc, int pos);
[[nodiscard]] QString NomeCampoNum(const RecArchivio* arc, int numero);
[[nodiscard]] QString HelpCampoPos(const RecArchivio* arc, int pos);
[[nodiscard]] int DecimaliCampoPos(const RecArchivio* arc, int pos, int predefinito);
[[nodiscard]] int DecimaliCampoNum(int numero, int predefinito, const RecArchivio* arc);
[[nodiscard]] int DecimaliCampoArticoloPos(int pos, int predefinito);
[[nodiscard]] int DecimaliCampoArticolo(int numero, int predefinito);
[[nodiscard]] bool CampoHaFormula(const RecArchivio* arc, int numero);
/// "dd/mm/yyyy", or "dd/mm/yy" when the field at pos is shorter than 10 characters.
void FormattaDataCampo(const RecArchivio* arc, int giorno, int mese, QString& testo, int pos,
                       int anno);
/// The first position whose name matches without regard to case; Arita + 1 when none.
[[nodiscard]] int PosizioneCampoDaNome(const RecArchivio* arc, const QString& nome);
/// PElemtr := the first element whose trimmed field equals testo, both in capitals.
void CercaElementoPerCampo(RecArchivio* arc, const QString& testo, int numero);
/// Turns quick search off when no element has a quick-search value.
void VerificaRicercaRapida(RecArchivio& arc);

}  // namespace archive
