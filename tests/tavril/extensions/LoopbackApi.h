#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A stand-in for the publisher's web API on 127.0.0.1: it records every request and answers with the
// reply set for its path (by default "{}"). a path below "/api/slow" holds its reply until the server stops.
class LoopbackApi {
  public:
    struct Seen {
        std::string method;
        std::string target;                         // path and query as sent, undecoded
        std::string path;                           // decoded
        std::map<std::string, std::string> fields;  // the form body, decoded
        std::map<std::string, std::string> query;   // decoded
        std::string body;
        std::string contentType;
    };
    struct Reply {
        int status = 200;
        std::string body = "{}";
    };

    LoopbackApi() {
        server_.set_payload_max_length(1 << 20);
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Seen seen{
                req.method, req.target, req.path, {}, {}, req.body, req.get_header_value("Content-Type")};
            httplib::Params query;
            const auto q = req.target.find('?');
            if (q != std::string::npos)
                httplib::detail::parse_query_text(req.target.substr(q + 1), query);
            for (const auto& [k, v] : query) seen.query[k] = v;
            httplib::Params form;
            if (!req.body.empty())
                httplib::detail::parse_query_text(req.body, form);
            for (const auto& [k, v] : form) seen.fields[k] = v;
            Reply reply;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(seen);
                if (auto it = replies_.find(req.path); it != replies_.end())
                    reply = it->second;
            }
            if (req.path.rfind("/api/slow", 0) == 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        };
        server_.Post(R"(/.*)", handle);
        server_.Get(R"(/.*)", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() that comes before the server thread has begun listening is lost and the join would wait
        // for ever: the server is only handed out once it runs.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackApi() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
    void reply(const std::string& path, Reply r) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = std::move(r);
    }
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<Seen> seen_;
};
