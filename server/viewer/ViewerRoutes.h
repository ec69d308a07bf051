#pragma once

#include <string>

class BenchPicture;
class WebService;
class cDb;
struct WebRequest;

// The viewer's paths on the service: "/viewer?id=ID", a shared lab's page, and
// "/viewer/ID.png", its bench's picture.
void addViewerRoutes(WebService& service, const cDb& tables, BenchPicture& pictures);

// The service's address as the request reached it ("http://" and its Host header), for the
// absolute addresses of the link preview; the loopback address when the header is no host.
std::string publicBase(const WebRequest& request);
