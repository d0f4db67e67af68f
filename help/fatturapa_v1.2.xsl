<?xml version="1.0" encoding="UTF-8"?>
<!-- FatturaPA invoice as a short HTML page: header, parties, every block of the general data,
     lines, totals with withholding, stamp duty, pension fund and split payment, payments,
     attachments. Elements are matched by local name, so any namespace prefix of the file works. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="versione" select="'1.2'"/>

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
      <xsl:for-each select="$t/*[local-name()='ContattiTrasmittente']">
        <tr><th>Contatti trasmittente</th><td><xsl:call-template name="contatti"/></td></tr>
      </xsl:for-each>
      <xsl:if test="$t/*[local-name()='PECDestinatario']">
        <tr><th>PEC destinatario</th><td><xsl:value-of select="$t/*[local-name()='PECDestinatario']"/></td></tr>
      </xsl:if>
    </table>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='CedentePrestatore']">
      <xsl:with-param name="titolo">Cedente / prestatore</xsl:with-param>
    </xsl:apply-templates>
    <xsl:for-each select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='RappresentanteFiscale']">
      <h2>Rappresentante fiscale del cedente / prestatore</h2>
      <table><xsl:call-template name="anagrafici"><xsl:with-param name="a" select="*[local-name()='DatiAnagrafici']"/></xsl:call-template></table>
    </xsl:for-each>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='CessionarioCommittente']">
      <xsl:with-param name="titolo">Cessionario / committente</xsl:with-param>
    </xsl:apply-templates>
    <xsl:for-each select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='TerzoIntermediarioOSoggettoEmittente']">
      <h2>Terzo intermediario o soggetto emittente</h2>
      <table><xsl:call-template name="anagrafici"><xsl:with-param name="a" select="*[local-name()='DatiAnagrafici']"/></xsl:call-template></table>
    </xsl:for-each>
    <xsl:for-each select="*[local-name()='FatturaElettronicaHeader']/*[local-name()='SoggettoEmittente']">
      <h2>Soggetto emittente</h2>
      <table><tr><th>Soggetto emittente</th><td><xsl:value-of select="."/><xsl:choose><xsl:when test=".='CC'"> (cessionario / committente)</xsl:when><xsl:when test=".='TZ'"> (terzo)</xsl:when></xsl:choose></td></tr></table>
    </xsl:for-each>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaBody']"/>
  </xsl:template>

  <!-- Name, title, EORI code and fiscal codes of a party. -->
  <xsl:template name="anagrafici">
    <xsl:param name="a"/>
    <xsl:variable name="n" select="$a/*[local-name()='Anagrafica']"/>
    <xsl:choose>
      <xsl:when test="$n/*[local-name()='Cognome']"><tr><th>Nome e cognome</th><td><xsl:value-of select="$n/*[local-name()='Nome']"/><xsl:text> </xsl:text><xsl:value-of select="$n/*[local-name()='Cognome']"/></td></tr></xsl:when>
      <xsl:otherwise><tr><th>Denominazione</th><td><xsl:value-of select="$n/*[local-name()='Denominazione']"/></td></tr></xsl:otherwise>
    </xsl:choose>
    <xsl:if test="$n/*[local-name()='Titolo']"><tr><th>Titolo</th><td><xsl:value-of select="$n/*[local-name()='Titolo']"/></td></tr></xsl:if>
    <xsl:if test="$n/*[local-name()='CodEORI']"><tr><th>Codice EORI</th><td><xsl:value-of select="$n/*[local-name()='CodEORI']"/></td></tr></xsl:if>
    <xsl:if test="$a/*[local-name()='IdFiscaleIVA']"><tr><th>Partita IVA</th><td><xsl:value-of select="$a/*[local-name()='IdFiscaleIVA']/*[local-name()='IdPaese']"/><xsl:value-of select="$a/*[local-name()='IdFiscaleIVA']/*[local-name()='IdCodice']"/></td></tr></xsl:if>
    <xsl:if test="$a/*[local-name()='CodiceFiscale']"><tr><th>Codice fiscale</th><td><xsl:value-of select="$a/*[local-name()='CodiceFiscale']"/></td></tr></xsl:if>
  </xsl:template>

  <xsl:template name="indirizzo">
    <xsl:value-of select="*[local-name()='Indirizzo']"/><xsl:if test="*[local-name()='NumeroCivico']"><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='NumeroCivico']"/></xsl:if>, <xsl:value-of select="*[local-name()='CAP']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Comune']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Provincia']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Nazione']"/>
  </xsl:template>

  <xsl:template name="contatti">
    <xsl:if test="*[local-name()='Telefono']">Tel. <xsl:value-of select="*[local-name()='Telefono']"/><xsl:text> </xsl:text></xsl:if>
    <xsl:if test="*[local-name()='Fax']">Fax <xsl:value-of select="*[local-name()='Fax']"/><xsl:text> </xsl:text></xsl:if>
    <xsl:if test="*[local-name()='Email']">Email <xsl:value-of select="*[local-name()='Email']"/></xsl:if>
  </xsl:template>

  <xsl:template match="*[local-name()='CedentePrestatore' or local-name()='CessionarioCommittente']">
    <xsl:param name="titolo"/>
    <xsl:variable name="a" select="*[local-name()='DatiAnagrafici']"/>
    <xsl:variable name="s" select="*[local-name()='Sede']"/>
    <h2><xsl:value-of select="$titolo"/></h2>
    <table>
      <xsl:call-template name="anagrafici"><xsl:with-param name="a" select="$a"/></xsl:call-template>
      <xsl:if test="$a/*[local-name()='RegimeFiscale']"><tr><th>Regime fiscale</th><td><xsl:value-of select="$a/*[local-name()='RegimeFiscale']"/></td></tr></xsl:if>
      <tr><th>Sede</th><td><xsl:for-each select="$s"><xsl:call-template name="indirizzo"/></xsl:for-each></td></tr>
      <xsl:for-each select="*[local-name()='StabileOrganizzazione']">
        <tr><th>Stabile organizzazione</th><td><xsl:call-template name="indirizzo"/></td></tr>
      </xsl:for-each>
      <xsl:for-each select="*[local-name()='IscrizioneREA']">
        <tr><th>Iscrizione REA</th><td><xsl:value-of select="*[local-name()='Ufficio']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='NumeroREA']"/><xsl:if test="*[local-name()='CapitaleSociale']">, capitale sociale <xsl:value-of select="*[local-name()='CapitaleSociale']"/></xsl:if><xsl:choose><xsl:when test="*[local-name()='SocioUnico']='SU'">, socio unico</xsl:when><xsl:when test="*[local-name()='SocioUnico']='SM'">, più soci</xsl:when></xsl:choose><xsl:choose><xsl:when test="*[local-name()='StatoLiquidazione']='LS'">, in liquidazione</xsl:when><xsl:otherwise>, non in liquidazione</xsl:otherwise></xsl:choose></td></tr>
      </xsl:for-each>
      <xsl:for-each select="*[local-name()='Contatti']">
        <tr><th>Contatti</th><td><xsl:call-template name="contatti"/></td></tr>
      </xsl:for-each>
      <xsl:if test="*[local-name()='RiferimentoAmministrazione']"><tr><th>Riferimento amministrazione</th><td><xsl:value-of select="*[local-name()='RiferimentoAmministrazione']"/></td></tr></xsl:if>
      <xsl:for-each select="*[local-name()='RappresentanteFiscale']">
        <tr><th>Rappresentante fiscale</th><td><xsl:value-of select="*[local-name()='Denominazione']"/><xsl:value-of select="*[local-name()='Nome']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Cognome']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='IdFiscaleIVA']/*[local-name()='IdPaese']"/><xsl:value-of select="*[local-name()='IdFiscaleIVA']/*[local-name()='IdCodice']"/></td></tr>
      </xsl:for-each>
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
      <xsl:if test="$g/*[local-name()='Art73']"><tr><th>Art. 73</th><td colspan="7"><xsl:value-of select="$g/*[local-name()='Art73']"/></td></tr></xsl:if>
    </table>
    <xsl:if test="$g/*[local-name()='DatiRitenuta']">
      <h2>Ritenuta</h2>
      <table>
        <tr><th>Tipo ritenuta</th><th>Aliquota %</th><th>Causale pagamento</th><th>Importo ritenuta</th></tr>
        <xsl:for-each select="$g/*[local-name()='DatiRitenuta']">
          <tr><td><xsl:value-of select="*[local-name()='TipoRitenuta']"/></td><td class="num"><xsl:value-of select="*[local-name()='AliquotaRitenuta']"/></td><td><xsl:value-of select="*[local-name()='CausalePagamento']"/></td><td class="num"><xsl:value-of select="*[local-name()='ImportoRitenuta']"/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:for-each select="$g/*[local-name()='DatiBollo']">
      <h2>Bollo</h2>
      <table><tr><th>Bollo virtuale</th><td><xsl:value-of select="*[local-name()='BolloVirtuale']"/></td><th>Importo bollo</th><td class="num"><xsl:value-of select="*[local-name()='ImportoBollo']"/></td></tr></table>
    </xsl:for-each>
    <xsl:if test="$g/*[local-name()='DatiCassaPrevidenziale']">
      <h2>Cassa previdenziale</h2>
      <table>
        <tr><th>Tipo cassa</th><th>Aliquota cassa %</th><th>Imponibile</th><th>Contributo</th><th>IVA %</th><th>Natura</th><th>Ritenuta</th><th>Rif. amministrazione</th></tr>
        <xsl:for-each select="$g/*[local-name()='DatiCassaPrevidenziale']">
          <tr><td><xsl:value-of select="*[local-name()='TipoCassa']"/></td><td class="num"><xsl:value-of select="*[local-name()='AlCassa']"/></td><td class="num"><xsl:value-of select="*[local-name()='ImponibileCassa']"/></td><td class="num"><xsl:value-of select="*[local-name()='ImportoContributoCassa']"/></td><td class="num"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td><td><xsl:value-of select="*[local-name()='Natura']"/></td><td><xsl:value-of select="*[local-name()='Ritenuta']"/></td><td><xsl:value-of select="*[local-name()='RiferimentoAmministrazione']"/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:variable name="dg" select="*[local-name()='DatiGenerali']"/>
    <xsl:if test="$dg/*[local-name()='DatiOrdineAcquisto' or local-name()='DatiContratto' or local-name()='DatiConvenzione' or local-name()='DatiRicezione' or local-name()='DatiFattureCollegate']">
      <h2>Documenti collegati</h2>
      <table>
        <tr><th>Tipo</th><th>Numero</th><th>Data</th><th>Voce</th><th>Commessa / convenzione</th><th>CUP</th><th>CIG</th><th>Linee</th></tr>
        <xsl:for-each select="$dg/*[local-name()='DatiOrdineAcquisto' or local-name()='DatiContratto' or local-name()='DatiConvenzione' or local-name()='DatiRicezione' or local-name()='DatiFattureCollegate']">
          <tr>
            <td><xsl:choose><xsl:when test="local-name()='DatiOrdineAcquisto'">Ordine di acquisto</xsl:when><xsl:when test="local-name()='DatiContratto'">Contratto</xsl:when><xsl:when test="local-name()='DatiConvenzione'">Convenzione</xsl:when><xsl:when test="local-name()='DatiRicezione'">Ricezione</xsl:when><xsl:otherwise>Fattura collegata</xsl:otherwise></xsl:choose></td>
            <td><xsl:value-of select="*[local-name()='IdDocumento']"/></td>
            <td><xsl:value-of select="*[local-name()='Data']"/></td>
            <td><xsl:value-of select="*[local-name()='NumItem']"/></td>
            <td><xsl:value-of select="*[local-name()='CodiceCommessaConvenzione']"/></td>
            <td><xsl:value-of select="*[local-name()='CodiceCUP']"/></td>
            <td><xsl:value-of select="*[local-name()='CodiceCIG']"/></td>
            <td><xsl:for-each select="*[local-name()='RiferimentoNumeroLinea']"><xsl:if test="position() &gt; 1"><xsl:text> </xsl:text></xsl:if><xsl:value-of select="."/></xsl:for-each></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:if test="$dg/*[local-name()='DatiSAL']">
      <h2>Stato avanzamento lavori</h2>
      <table><tr><th>Fase</th><td><xsl:for-each select="$dg/*[local-name()='DatiSAL']"><xsl:if test="position() &gt; 1"><xsl:text>, </xsl:text></xsl:if><xsl:value-of select="*[local-name()='RiferimentoFase']"/></xsl:for-each></td></tr></table>
    </xsl:if>
    <xsl:if test="$dg/*[local-name()='DatiDDT']">
      <h2>Documenti di trasporto</h2>
      <table>
        <tr><th>Numero DDT</th><th>Data DDT</th><th>Linee</th></tr>
        <xsl:for-each select="$dg/*[local-name()='DatiDDT']">
          <tr><td><xsl:value-of select="*[local-name()='NumeroDDT']"/></td><td><xsl:value-of select="*[local-name()='DataDDT']"/></td><td><xsl:for-each select="*[local-name()='RiferimentoNumeroLinea']"><xsl:if test="position() &gt; 1"><xsl:text> </xsl:text></xsl:if><xsl:value-of select="."/></xsl:for-each></td></tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:for-each select="$dg/*[local-name()='DatiTrasporto']">
      <h2>Trasporto</h2>
      <table>
        <xsl:for-each select="*[local-name()='DatiAnagraficiVettore']">
          <tr><th>Vettore</th><td><xsl:value-of select="*[local-name()='Anagrafica']/*[local-name()='Denominazione']"/><xsl:value-of select="*[local-name()='Anagrafica']/*[local-name()='Nome']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Anagrafica']/*[local-name()='Cognome']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='IdFiscaleIVA']/*[local-name()='IdPaese']"/><xsl:value-of select="*[local-name()='IdFiscaleIVA']/*[local-name()='IdCodice']"/><xsl:if test="*[local-name()='NumeroLicenzaGuida']">, licenza <xsl:value-of select="*[local-name()='NumeroLicenzaGuida']"/></xsl:if></td></tr>
        </xsl:for-each>
        <xsl:if test="*[local-name()='MezzoTrasporto']"><tr><th>Mezzo</th><td><xsl:value-of select="*[local-name()='MezzoTrasporto']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='CausaleTrasporto']"><tr><th>Causale trasporto</th><td><xsl:value-of select="*[local-name()='CausaleTrasporto']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='NumeroColli']"><tr><th>Colli</th><td><xsl:value-of select="*[local-name()='NumeroColli']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='Descrizione']"><tr><th>Aspetto</th><td><xsl:value-of select="*[local-name()='Descrizione']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='PesoLordo' or local-name()='PesoNetto']"><tr><th>Peso</th><td>lordo <xsl:value-of select="*[local-name()='PesoLordo']"/>, netto <xsl:value-of select="*[local-name()='PesoNetto']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='UnitaMisuraPeso']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='DataOraRitiro']"><tr><th>Ritiro</th><td><xsl:value-of select="*[local-name()='DataOraRitiro']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='DataInizioTrasporto']"><tr><th>Inizio trasporto</th><td><xsl:value-of select="*[local-name()='DataInizioTrasporto']"/></td></tr></xsl:if>
        <xsl:if test="*[local-name()='TipoResa']"><tr><th>Resa</th><td><xsl:value-of select="*[local-name()='TipoResa']"/><xsl:for-each select="*[local-name()='IndirizzoResa']"><xsl:text> </xsl:text><xsl:call-template name="indirizzo"/></xsl:for-each></td></tr></xsl:if>
        <xsl:if test="*[local-name()='DataOraConsegna']"><tr><th>Consegna</th><td><xsl:value-of select="*[local-name()='DataOraConsegna']"/></td></tr></xsl:if>
      </table>
    </xsl:for-each>
    <h2>Righe</h2>
    <table>
      <tr><th>N.</th><th>Codice</th><th>Descrizione</th><th>Quantità</th><th>U.M.</th><th>Prezzo unitario</th><th>Sconti</th><th>Prezzo totale</th><th>IVA %</th><th>Natura</th><th>Ritenuta</th></tr>
      <xsl:for-each select="*[local-name()='DatiBeniServizi']/*[local-name()='DettaglioLinee']">
        <tr>
          <td class="num"><xsl:value-of select="*[local-name()='NumeroLinea']"/></td>
          <td><xsl:for-each select="*[local-name()='CodiceArticolo']"><xsl:if test="position() &gt; 1"><br/></xsl:if><xsl:value-of select="*[local-name()='CodiceTipo']"/>: <xsl:value-of select="*[local-name()='CodiceValore']"/></xsl:for-each></td>
          <td><xsl:value-of select="*[local-name()='Descrizione']"/><xsl:if test="*[local-name()='RiferimentoAmministrazione']"> (Rif. amm. <xsl:value-of select="*[local-name()='RiferimentoAmministrazione']"/>)</xsl:if></td>
          <td class="num"><xsl:value-of select="*[local-name()='Quantita']"/></td>
          <td><xsl:value-of select="*[local-name()='UnitaMisura']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='PrezzoUnitario']"/></td>
          <td class="num"><xsl:for-each select="*[local-name()='ScontoMaggiorazione']"><xsl:if test="position() &gt; 1"><xsl:text> </xsl:text></xsl:if><xsl:choose><xsl:when test="*[local-name()='Tipo']='MG'">+</xsl:when><xsl:otherwise>-</xsl:otherwise></xsl:choose><xsl:choose><xsl:when test="*[local-name()='Percentuale']"><xsl:value-of select="*[local-name()='Percentuale']"/>%</xsl:when><xsl:otherwise><xsl:value-of select="*[local-name()='Importo']"/></xsl:otherwise></xsl:choose></xsl:for-each></td>
          <td class="num"><xsl:value-of select="*[local-name()='PrezzoTotale']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
          <td><xsl:value-of select="*[local-name()='Natura']"/></td>
          <td><xsl:value-of select="*[local-name()='Ritenuta']"/></td>
        </tr>
      </xsl:for-each>
    </table>
    <h2>Riepilogo IVA e totali</h2>
    <table>
      <tr><th>IVA %</th><th>Natura</th><th>Imponibile</th><th>Imposta</th><th>Esigibilità</th><th>Riferimento normativo</th></tr>
      <xsl:for-each select="*[local-name()='DatiBeniServizi']/*[local-name()='DatiRiepilogo']">
        <tr>
          <td class="num"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
          <td><xsl:value-of select="*[local-name()='Natura']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='ImponibileImporto']"/></td>
          <td class="num"><xsl:value-of select="*[local-name()='Imposta']"/></td>
          <td><xsl:choose><xsl:when test="*[local-name()='EsigibilitaIVA']='S'">S scissione dei pagamenti</xsl:when><xsl:when test="*[local-name()='EsigibilitaIVA']='D'">D differita</xsl:when><xsl:otherwise><xsl:value-of select="*[local-name()='EsigibilitaIVA']"/></xsl:otherwise></xsl:choose></td>
          <td><xsl:value-of select="*[local-name()='RiferimentoNormativo']"/></td>
        </tr>
      </xsl:for-each>
      <tr><th colspan="3">Totale documento</th><td class="num"><b><xsl:value-of select="$g/*[local-name()='ImportoTotaleDocumento']"/></b></td><td colspan="2"></td></tr>
      <xsl:for-each select="$g/*[local-name()='DatiRitenuta']">
        <tr><th colspan="3">Ritenuta <xsl:value-of select="*[local-name()='TipoRitenuta']"/></th><td class="num">-<xsl:value-of select="*[local-name()='ImportoRitenuta']"/></td><td colspan="2"></td></tr>
      </xsl:for-each>
      <xsl:for-each select="*[local-name()='DatiBeniServizi']/*[local-name()='DatiRiepilogo'][*[local-name()='EsigibilitaIVA']='S']">
        <tr><th colspan="3">IVA in scissione dei pagamenti</th><td class="num">-<xsl:value-of select="*[local-name()='Imposta']"/></td><td colspan="2"></td></tr>
      </xsl:for-each>
    </table>
    <xsl:if test="*[local-name()='DatiPagamento']">
      <h2>Pagamento</h2>
      <table>
        <tr><th>Condizioni</th><td colspan="4"><xsl:value-of select="*[local-name()='DatiPagamento']/*[local-name()='CondizioniPagamento']"/><xsl:choose><xsl:when test="*[local-name()='DatiPagamento']/*[local-name()='CondizioniPagamento']='TP01'"> pagamento a rate</xsl:when><xsl:when test="*[local-name()='DatiPagamento']/*[local-name()='CondizioniPagamento']='TP02'"> pagamento completo</xsl:when><xsl:when test="*[local-name()='DatiPagamento']/*[local-name()='CondizioniPagamento']='TP03'"> anticipo</xsl:when></xsl:choose></td></tr>
        <tr><th>Modalità</th><th>Scadenza</th><th>Importo</th><th>Istituto</th><th>IBAN</th></tr>
        <xsl:for-each select="*[local-name()='DatiPagamento']/*[local-name()='DettaglioPagamento']">
          <tr>
            <td><xsl:value-of select="*[local-name()='ModalitaPagamento']"/></td>
            <td><xsl:value-of select="*[local-name()='DataScadenzaPagamento']"/></td>
            <td class="num"><xsl:value-of select="*[local-name()='ImportoPagamento']"/></td>
            <td><xsl:value-of select="*[local-name()='IstitutoFinanziario']"/></td>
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
