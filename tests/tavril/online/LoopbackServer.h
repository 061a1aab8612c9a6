#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A web server on 127.0.0.1 and a free port for one test. Each path answers with the reply set for it
// (status, body, content type); paths without one answer 404. Every request's path and query is recorded.
class LoopbackServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string type = "text/xml";
    };

    LoopbackServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::string target = req.path;
            if (!req.params.empty() || req.target.find('?') != std::string::npos)
                target = req.target;
            Reply reply;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(target);
                auto it = replies_.find(req.path);
                if (it != replies_.end()) {
                    reply = it->second;
                    found = true;
                }
            }
            if (!found) {
                res.status = 404;
                return;
            }
            res.status = reply.status;
            res.set_content(reply.body, reply.type);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() that comes before the accept loop has begun is lost and the join would wait for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void set(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void remove(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.erase(path);
    }
    // The targets asked for so far (path with its query), in order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
};
