#include "tests/support/FakeHttpSession.h"
#include "tests/support/HttpFixture.h"

#include <sys/stat.h>

#include <latch>
#include <map>
#include <set>

namespace norvane {
namespace {

/// What every session must do, tried on each with the same cases. Targets that begin with "/hang" are not
/// answered; others give 404, or 200 with the request's target and body, by their name.
struct RealSession : HttpFixture {
    void begin() {
        serve([](const ReceivedRequest& received) {
            if (received.target().starts_with("/hang")) return ServerReply::hanging();
            const int status = received.target() == "/missing" ? 404 : 200;
            return ServerReply::with(status, received.target() + received.body, {{"X-Kind", "answer"}});
        });
    }
    bool waitForRequests(std::size_t count) { return server->waitForRequests(count); }
    std::size_t arrivals() { return server->requests().size(); }
};

struct ScriptedSession : HttpFixture {
    void begin() {
        serve(
            [](const ReceivedRequest&) { return ServerReply::closing(); }); // gives addresses, is never asked
        fake = std::make_shared<FakeHttpSession>(files->temporaryFolder());
        session = fake;
        fake->answerWith([](const FakeHttpSession::Sent& sent) -> Result<HttpResponse> {
            const std::string target = sent.request.url.path();
            return HttpResponse{
                target == "/missing" ? 404 : 200, {{"X-Kind", "answer"}}, Data(target + sent.body), {}};
        });
    }
    bool waitForRequests(std::size_t count) {
        fake->hold();
        return fake->sent().size() >= count;
    }
    std::size_t arrivals() { return fake->sent().size(); }
    std::shared_ptr<FakeHttpSession> fake;
};

template <class Kind>
class HttpSessionContract : public Kind {
  protected:
    void SetUp() override {
        Kind::SetUp();
        Kind::begin();
    }
};
using Kinds = ::testing::Types<RealSession, ScriptedSession>;
TYPED_TEST_SUITE(HttpSessionContract, Kinds);

TYPED_TEST(HttpSessionContract, AnswersWithAnyStatus) {
    const auto found = this->send(this->post("/echo", "body"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->status, 200);
    EXPECT_EQ(found->body.view(), "/echobody");
    EXPECT_EQ(found->header("x-kind"), "answer");
    EXPECT_EQ(found->header("X-None"), std::nullopt);
    EXPECT_EQ(this->send(this->get("/missing"))->status, 404);
}

TYPED_TEST(HttpSessionContract, CompletesOnOneThreadOfItsOwn) {
    std::mutex mutex;
    int inside = 0;
    std::set<std::thread::id> threads;
    std::latch done(8);
    for (int i = 0; i < 8; ++i)
        this->session->send(this->get("/" + std::to_string(i)), [&](const Result<HttpResponse>&) {
            const std::unique_lock alone(mutex, std::try_to_lock);
            inside += alone.owns_lock() ? 1 : 100;
            threads.insert(std::this_thread::get_id());
            done.count_down();
        });
    done.wait();
    const std::lock_guard lock(mutex);
    EXPECT_EQ(inside, 8);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TYPED_TEST(HttpSessionContract, LetsACompletionSendTheNextRequest) {
    PendingResponse second;
    this->session->send(this->get("/first"), [this, &second](const Result<HttpResponse>&) {
        this->session->send(this->get("/second"), second.completion());
    });
    EXPECT_EQ(second.wait()->body.view(), "/second");
}

TYPED_TEST(HttpSessionContract, RefusesWhatBreaksItsRulesWithoutSendingIt) {
    auto request = this->get("/refused");
    const auto refuses = [this](const HttpRequest& bad) {
        return failedWith(this->send(bad), TransportError::Refused);
    };
    for (const auto& header : HttpHeaders{{"X-A", "b\r\nX-C: d"},
                                          {"X-A", "b\n"},
                                          {"X-A", std::string("\0", 1)},
                                          {"X A", "b"},
                                          {"X-A\r\nX-B", "c"},
                                          {"", "b"},
                                          {"X:A", "b"},
                                          {"content-length", "5"},
                                          {"Expect", "100-continue"}}) {
        request.headers = {header};
        EXPECT_TRUE(refuses(request)) << header.first << ": " << header.second;
    }
    request.headers.clear();
    request.method = "GET / HTTP/1.1\r\nX:";
    EXPECT_TRUE(refuses(request));
    request.method = "GET";
    for (const char* address : {"http://example.com/", "http://192.0.2.1/", "ftp://localhost/",
                                "https://user:secret@localhost/", "file:///etc/passwd"}) {
        request.url = *Url::parse(address);
        EXPECT_TRUE(refuses(request)) << address;
    }
    EXPECT_EQ(this->arrivals(), 0u);
}

TYPED_TEST(HttpSessionContract, DownloadsIntoAPrivateFileThatTheReceiverOwns) {
    const auto found = this->download(this->get("/file"));
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->file);
    EXPECT_TRUE(found->body.empty());
    EXPECT_EQ(found->file->parent_path(), this->files->temporaryFolder());
    EXPECT_EQ(this->files->read(*found->file)->view(), "/file");
    struct stat status {};
    ASSERT_EQ(::stat(found->file->c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const auto missing = this->download(this->get("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->file);
    EXPECT_EQ(missing->body.view(), "/missing");
    EXPECT_EQ(this->downloadCount(), 1u);
}

TYPED_TEST(HttpSessionContract, EndsWhatIsInFlightOnceWhenItGoes) {
    std::vector<PendingResponse> pending(20); // more than are sent at a time
    if constexpr (std::is_same_v<TypeParam, ScriptedSession>) this->fake->hold();
    for (auto& response : pending)
        this->session->send(this->get("/hang"), response.completion());
    EXPECT_TRUE(this->waitForRequests(1));
    if constexpr (std::is_same_v<TypeParam, ScriptedSession>) this->fake.reset();
    this->session.reset();
    for (auto& response : pending) {
        EXPECT_EQ(response.calls(), 1);
        EXPECT_TRUE(failedWith(response.wait(), TransportError::Shutdown));
    }
}

TYPED_TEST(HttpSessionContract, MayGoInsideACompletion) {
    if constexpr (std::is_same_v<TypeParam, ScriptedSession>) this->fake.reset();
    PendingResponse left;
    PendingResponse gone;
    this->session->send(this->get("/last"),
                        [this, &left, done = gone.completion()](Result<HttpResponse> result) {
                            this->session->send(this->get("/hang"), left.completion());
                            this->session.reset();
                            done(std::move(result));
                        });
    EXPECT_TRUE(gone.wait());
    EXPECT_TRUE(failedWith(left.wait(), TransportError::Shutdown));
    EXPECT_EQ(left.calls(), 1);
}

} // namespace
} // namespace norvane
