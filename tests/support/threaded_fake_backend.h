#pragma once
// A FakeBackend on a thread of its own, for tests and benchmarks that watch the GUI thread:
// the backend's own work (building a page of a large catalogue, searching it) is then not
// the program's. Routes are registered on that thread before it serves; the backend goes with
// this object.

#include <QtCore/QThread>
#include <QtCore/QUrl>

#include <functional>
#include <future>

namespace kelvra::test {

class FakeBackend;

class ThreadedFakeBackend : public QThread {
public:
    // Returns once the backend listens, with `addRoutes` applied.
    explicit ThreadedFakeBackend(std::function<void(FakeBackend &)> addRoutes);
    ~ThreadedFakeBackend() override;

    QUrl baseUrl() const { return m_baseUrl; }

protected:
    void run() override;

private:
    std::function<void(FakeBackend &)> m_addRoutes;
    std::promise<QUrl> m_ready;
    QUrl m_baseUrl;
};

} // namespace kelvra::test
