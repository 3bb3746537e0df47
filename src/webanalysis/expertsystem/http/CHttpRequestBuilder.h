#pragma once

#include "core/http/ClienteHttp.h"

#include <QString>

// Lays out one request of the expert-system client, a step per call: its
// method and address, its headers in the order they are set, its time-outs.
// The request itself goes out through the program's one HTTP client.
class CHttpRequestBuilder {
public:
    // Twenty minutes for each phase: the service says nothing until its
    // computation over the farm's data ends, and on a large farm that runs
    // long; a shorter limit would cut off a sound answer.
    static constexpr int kMsPorFase = 1200000;

    CHttpRequestBuilder();

    // Milliseconds. Name resolution is part of the connection here; the
    // longer of sending and receiving is the silence allowed.
    void SetTimeOuts(int pResolveTimeOut, int pConnectTimeOut, int pSendTimeOut, int pReceiveTimeOut);
    // 1 POST, 2 PUT, 3 PATCH, 4 GET; any other code leaves the request unopened.
    void SetOperacionUrl(const QString& pUrl, int pOperacion);
    void SetHeaderContentType(const QString& pValue);
    void SetHeaderAccept(const QString& pValue);
    void SetHeaderAuthorization(const QString& pValue);
    void SetHeaderAuthentication(const QString& pValue);
    void SetHeaderCred(const QString& pValue);
    void SetHeaderToken(const QString& pValue);

    http::Peticion& GetHttpRequest() { return m_peticion; }
    bool Abierta() const { return m_abierta; }

private:
    // An empty value sets no header.
    void SetHeader(const QByteArray& nombre, const QString& valor);

    http::Peticion m_peticion;
    bool m_abierta = false;
};
