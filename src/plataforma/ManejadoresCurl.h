#pragma once

#include <curl/curl.h>

#include <memory>

#include "plataforma/Transporte.h"

// Owners of libcurl's handles, for the transport's own files only (they include libcurl).
namespace orvendal {

struct BorrarEasy {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct BorrarMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct BorrarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct BorrarUrl {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct BorrarCompartido {
    void operator()(CURLSH* s) const { curl_share_cleanup(s); }
};
using Easy = std::unique_ptr<CURL, BorrarEasy>;
using Multi = std::unique_ptr<CURLM, BorrarMulti>;
using Lista = std::unique_ptr<curl_slist, BorrarLista>;
using UrlCurl = std::unique_ptr<CURLU, BorrarUrl>;
using Compartido = std::unique_ptr<CURLSH, BorrarCompartido>;

// libcurl's global state, set up once for the process, before the first handle.
void iniciarCurl();

// The request's header lines, in order.
Lista listaDe(const Cabeceras& cabeceras);

}  // namespace orvendal
