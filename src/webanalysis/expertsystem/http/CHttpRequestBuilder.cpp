/*
 * Fills one http::Peticion piece by piece: the constructor sets the time-outs, SetOperacionUrl the
 * method and address, and each header setter passes its fixed name to SetHeader, which appends to
 * one list. Nothing is sent here; GetHttpRequest hands the request on.
 */
#include "webanalysis/expertsystem/http/CHttpRequestBuilder.h"

CHttpRequestBuilder::CHttpRequestBuilder()
{
    SetTimeOuts(kMsPorFase, kMsPorFase, kMsPorFase, kMsPorFase);
}

void CHttpRequestBuilder::SetTimeOuts(int pResolveTimeOut, int pConnectTimeOut, int pSendTimeOut, int pReceiveTimeOut)
{
    m_peticion.fijarTiempos(pResolveTimeOut, pConnectTimeOut, pSendTimeOut, pReceiveTimeOut);
}

void CHttpRequestBuilder::SetOperacionUrl(const QString& pUrl, int pOperacion)
{
    static const char* const kMetodos[] = {"POST", "PUT", "PATCH", "GET"};
    // Codes count from 1 and the table from 0, so 4 picks kMetodos[3], "GET". The check comes
    // before any assignment, so a bad code changes nothing.
    if (pOperacion < 1 || pOperacion > 4)
        return;
    m_peticion.metodo = kMetodos[pOperacion - 1];
    m_peticion.direccion = pUrl;
    m_abierta = true;
}

void CHttpRequestBuilder::SetHeader(const QByteArray& nombre, const QString& valor)
{
    // Headers are appended, not replaced: setting one name twice leaves two entries.
    if (!valor.isEmpty())
        m_peticion.cabeceras.emplace_back(nombre, valor.toUtf8());
}

void CHttpRequestBuilder::SetHeaderContentType(const QString& pValue) { SetHeader("Content-Type", pValue); }
void CHttpRequestBuilder::SetHeaderAccept(const QString& pValue) { SetHeader("Accept", pValue); }
void CHttpRequestBuilder::SetHeaderAuthorization(const QString& pValue) { SetHeader("Authorization", pValue); }
void CHttpRequestBuilder::SetHeaderAuthentication(const QString& pValue) { SetHeader("Authentication", pValue); }
void CHttpRequestBuilder::SetHeaderCred(const QString& pValue) { SetHeader("Cred", pValue); }
void CHttpRequestBuilder::SetHeaderToken(const QString& pValue) { SetHeader("Token", pValue); }
