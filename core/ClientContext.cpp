/*
 * Holds what every screen shares of the running client. It keeps a never-opened connection that it
 * clones for each call, and the login record, copied into a fresh shared object on every change. A
 * customer version counter is raised with each change. It also owns the basket service, which
 * reads the record and window through lambdas at the moment each is needed.
 */
#include "core/ClientContext.h"

#include "core/BasketLines.h"
#include "core/SearchBar.h"

#include <QWidget>

ClientContext::ClientContext(const kit::Connection& bagc, const TSonucBilgisi& sbilgi, QWidget* window)
    : m_bagc(bagc.CloneConnection())
    , m_window(window) {
    // A fresh object is used each time instead of writing into the old one, so the record is never
    // changed in place.
    auto kayit = std::make_shared<TSonucBilgisi>();
    kayit->Kopyala(sbilgi);
    m_sbilgi = std::move(kayit);
    // The lambdas read the current record on every call, so BasketLines sees customers selected
    // after it was built.
    m_sepet = std::make_unique<BasketLines>([this]() -> const TSonucBilgisi& { return this->sbilgi(); },
                                            [this] { return this->window(); });
}

ClientContext::~ClientContext() = default;

std::unique_ptr<kit::Connection> ClientContext::connection() const {
    return m_bagc->CloneConnection();
}

TSonucBilgisi ClientContext::kopya() const {
    TSonucBilgisi kopya;
    kopya.Kopyala(*m_sbilgi);
    return kopya;
}

void ClientContext::setSbilgi(const TSonucBilgisi& sbilgi) {
    auto kayit = std::make_shared<TSonucBilgisi>();
    kayit->Kopyala(sbilgi);
    m_sbilgi = std::move(kayit);
    // Raised before the signal, so listeners already see the new version.
    ++m_customerVersion;
    emit sbilgiChanged();
}

SearchBar* ClientContext::searchBar() const {
    return m_searchBar;
}

QWidget* ClientContext::window() const {
    return m_window;
}

void ClientContext::setSearchBar(SearchBar* searchBar) {
    m_searchBar = searchBar;
}
