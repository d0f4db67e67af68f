<?xml version="1.0" encoding="UTF-8"?>
<!-- A notification of the exchange system as a table: one row per element, its name and
     its text, nested elements in tables of their own. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Notifica di esito cessionario/committente</title>
        <style>
          body { font-family: Arial, sans-serif; font-size: 10pt; }
          table { border-collapse: collapse; width: 100%; }
          th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; text-align: left; }
          th { background: #eeeeee; width: 30%; }
        </style>
      </head>
      <body>
        <h1>Notifica di esito cessionario/committente</h1>
        <xsl:apply-templates select="*"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*">
    <table>
      <xsl:for-each select="*">
        <tr>
          <th><xsl:value-of select="local-name()"/></th>
          <td>
            <xsl:choose>
              <xsl:when test="local-name() = 'Signature'"/>
              <xsl:when test="*"><xsl:apply-templates select="."/></xsl:when>
              <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
            </xsl:choose>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>
</xsl:stylesheet>
