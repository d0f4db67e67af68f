<?xml version="1.0" encoding="UTF-8"?>
<!-- FatturaPA invoice as a short HTML page: header, parties, lines, totals, attachments.
     Elements are matched by local name, so any namespace prefix of the file works. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="versione" select="'1.0'"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Fattura elettronica</title>
        <style>
          body { font-family: Arial, sans-serif; font-size: 10pt; }
          h1 { font-size: 14pt; } h2 { font-size: 11pt; background: #dde6f0; padding: 2px; }
          table { border-collapse: collapse; width: 100%; }
          th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; }
          th { background: #eeeeee; text-align: left; }
          td.num { text-align: right; }
        </style>
      </head>
      <body>
        <h1>Fattura elettronica (versione <xsl:value-of select="$versione"/>)</h1>
        <xsl:apply-templates select="*[local-name()='FatturaElettronica' or local-name()='FatturaElettronicaSemplificata']"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*[local-name()='FatturaElettronica' or local-name()='FatturaElettronicaSemplificata']">
    <xsl:variable name="t" select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='DatiTrasmissione']"/>
    <h2>Dati di trasmissione</h2>
    <table>
      <tr><th>Trasmittente</th><td><xsl:value-of select="$t/*[local-name()='IdTrasmittente']/*[local-name()='IdPaese']"/><xsl:value-of select="$t/*[local-name()='IdTrasmittente']/*[local-name()='IdCodice']"/></td></tr>
      <tr><th>Progressivo invio</th><td><xsl:value-of select="$t/*[local-name()='ProgressivoInvio']"/></td></tr>
      <tr><th>Formato</th><td><xsl:value-of select="$t/*[local-name()='FormatoTrasmissione']"/></td></tr>
      <tr><th>Codice destinatario</th><td><xsl:value-of select="$t/*[local-name()='CodiceDestinatario']"/></td></tr>
      <xsl:if test="$t/*[local-name()='PECDestinatario']">
        <tr><th>PEC destinatario</th><td><xsl:value-of select="$t/*[local-name()='PECDestinatario']"/></td></tr>
      </xsl:if>
    </table>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='CedentePrestatore']">
      <xsl:with-param name="titolo">Cedente / prestatore</xsl:with-param>
    </xsl:apply-templates>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='CessionarioCommittente']">
      <xsl:with-param name="titolo">Cessionario / committente</xsl:with-param>
    </xsl:apply-templates>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaBody']"/>
  </xsl:template>

  <xsl:template match="*[local-name()='CedentePrestatore' or local-name()='CessionarioCommittente']">
    <xsl:param name="titolo"/>
    <xsl:variable name="a" select="*[local-name()='DatiAnagrafici']"/>
    <xsl:variable name="s" select="*[local-name()='Sede']"/>
    <h2><xsl:value-of select="$titolo"/></h2>
    <table>
      <tr><th>Denominazione</th><td><xsl:value-of select="$a/*[local-name()='Anagrafica']/*[local-name()='Denominazione']"/><xsl:value-of select="$a/*[local-name()='Anagrafica']/*[local-name()='Nome']"/><xsl:text> </xsl:text><xsl:value-of select="$a/*[local-name()='Anagrafica']/*[local-name()='Cognome']"/></td></tr>
      <tr><th>Partita IVA</th><td><xsl:value-of select="$a/*[local-name()='IdFiscaleIVA']/*[local-name()='IdPaese']"/><xsl:value-of select="$a/*[local-name()='IdFiscaleIVA']/*[local-name()='IdCodice']"/></td></tr>
      <tr><th>Codice fiscale</th><td><xsl:value-of select="$a/*[local-name()='CodiceFiscale']"/></td></tr>
      <tr><th>Sede</th><td><xsl:value-of select="$s/*[local-name()='Indirizzo']"/><xsl:if test="$s/*[local-name()='NumeroCivico']"><xsl:text> </xsl:text><xsl:value-of select="$s/*[local-name()='NumeroCivico']"/></xsl:if>, <xsl:value-of select="$s/*[local-name()='CAP']"/><xsl:text> </xsl:text><xsl:value-of select="$s/*[local-name()='Comune']"/><xsl:text> </xsl:text><xsl:value-of select="$s/*[local-name()='Provincia']"/><xsl:text> </xsl:text><xsl:value-of select="$s/*[local-name()='Nazione']"/></td></tr>
    </table>
  </xsl:template>

  <xsl:template match="*[local-name()='FatturaElettronicaBody']">
    <xsl:variable name="g" select="*[local-name()='DatiGenerali']/*[local-name()='DatiGeneraliDocumento']"/>
    <h2>Documento</h2>
    <table>
      <tr><th>Tipo documento</th><td><xsl:value-of select="$g/*[local-name()='TipoDocumento']"/></td>
          <th>Numero</th><td><xsl:value-of select="$g/*[local-name()='Numero']"/></td>
          <th>Data</th><td><xsl:value-of select="$g/*[local-name()='Data']"/></td>
          <th>Divisa</th><td><xsl:value-of select="$g/*[local-name()='Divisa']"/></td></tr>
      <xsl:for-each select="$g/*[local-name()='Causale']">
        <tr><th>Causale</th><td colspan="7"><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
    </table>
    <h2>Righe</h2>
    <table>
      <tr><th>N.</th><th>Descrizione</th><th>Quantità</th><th>U.M.</th><th>Prezzo unitario</th><th>Sconti</th><th>Prezzo totale</th><th>IVA %</th></tr>
      <xsl:for-each select="*[local-name()='DatiBeniServizi']/*[local-name()='DettaglioLinee']">
        <tr>
          <td class="num"><xsl:value-of select="*[local-name()='NumeroLinea']"/></td>
          <td><xsl:value-of select="*[local-name()='Descrizione']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='Quantita']"/></td>
          <td><xsl:value-of select="*[local-name()='UnitaMisura']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='PrezzoUnitario']"/></td>
          <td class="num"><xsl:for-each select="*[local-name()='ScontoMaggiorazione']"><xsl:if test="position() &gt; 1"><xsl:text> </xsl:text></xsl:if><xsl:choose><xsl:when test="*[local-name()='Tipo']='MG'">+</xsl:when><xsl:otherwise>-</xsl:otherwise></xsl:choose><xsl:choose><xsl:when test="*[local-name()='Percentuale']"><xsl:value-of select="*[local-name()='Percentuale']"/>%</xsl:when><xsl:otherwise><xsl:value-of select="*[local-name()='Importo']"/></xsl:otherwise></xsl:choose></xsl:for-each></td>
          <td class="num"><xsl:value-of select="*[local-name()='PrezzoTotale']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
        </tr>
      </xsl:for-each>
    </table>
    <h2>Riepilogo IVA e totali</h2>
    <table>
      <tr><th>IVA %</th><th>Natura</th><th>Imponibile</th><th>Imposta</th></tr>
      <xsl:for-each select="*[local-name()='DatiBeniServizi']/*[local-name()='DatiRiepilogo']">
        <tr>
          <td class="num"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
          <td><xsl:value-of select="*[local-name()='Natura']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='ImponibileImporto']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='Imposta']"/></td>
        </tr>
      </xsl:for-each>
      <tr><th colspan="3">Totale documento</th><td class="num"><b><xsl:value-of select="$g/*[local-name()='ImportoTotaleDocumento']"/></b></td></tr>
    </table>
    <xsl:if test="*[local-name()='DatiPagamento']">
      <h2>Pagamento</h2>
      <table>
        <tr><th>Modalità</th><th>Scadenza</th><th>Importo</th><th>IBAN</th></tr>
        <xsl:for-each select="*[local-name()='DatiPagamento']/*[local-name()='DettaglioPagamento']">
          <tr>
            <td><xsl:value-of select="*[local-name()='ModalitaPagamento']"/></td>
            <td><xsl:value-of select="*[local-name()='DataScadenzaPagamento']"/></td>
            <td class="num"><xsl:value-of select="*[local-name()='ImportoPagamento']"/></td>
            <td><xsl:value-of select="*[local-name()='IBAN']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:if test="*[local-name()='Allegati']">
      <h2>Allegati</h2>
      <table>
        <tr><th>Nome allegato</th><th>Formato</th><th>Descrizione</th></tr>
        <xsl:for-each select="*[local-name()='Allegati']">
          <tr>
            <td><xsl:value-of select="*[local-name()='NomeAttachment']"/></td>
            <td><xsl:value-of select="*[local-name()='FormatoAttachment']"/></td>
            <td><xsl:value-of select="*[local-name()='DescrizioneAttachment']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
