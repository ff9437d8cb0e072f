#pragma once
// A small HTTP listener on a loopback port for tests of code that sends requests: it records
// the request line of every request it gets and answers with a chosen status, or not at all.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class HttpListener {
 public:
  // Status 0: read the request and never answer (the connection stays open until the end).
  explicit HttpListener(int status = 200);
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>".
  std::string base() const;
  // The targets of the requests so far ("/localizationError/..."), in order.
  std::vector<std::string> targets() const;
  // The methods and versions of the requests ("GET", "HTTP/1.1").
  std::vector<std::string> requestLines() const;

 private:
  void serve();
  void answer(int client);

  int status_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace testing_support
