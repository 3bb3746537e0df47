#pragma once

#include <QString>

#include <memory>

class CHttpRequestBuilder;

// Runs the builder's steps in the one order every request of the expert
// system has: method and address, "Accept", "Content-Type", then at most one
// credentials header named by its kind (1 Authorization, 2 Authentication,
// 3 Cred, 4 Token; any other kind, or empty credentials, sends none).
class CHttpRequestDirector {
public:
    void SetBuilder(std::shared_ptr<CHttpRequestBuilder> pBuilder) { m_builder = std::move(pBuilder); }
    void ConstructPost(const QString& pCredentials, const QString& pUrl, int pHeaderAccess, const QString& pAccept,
                       const QString& pContentType);
    void ConstructGet(const QString& pCredentials, const QString& pUrl, int pHeaderAccess, const QString& pAccept,
                      const QString& pContentType);

private:
    void construir(int operacion, const QString& credenciales, const QString& url, int tipo, const QString& accept,
                   const QString& tipoContenido);
    std::shared_ptr<CHttpRequestBuilder> m_builder;
};
