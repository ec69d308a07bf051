#pragma once

#include <string>

class BenchPicture;
class WebService;
class ViewerTables;
struct WebRequest;

// The viewer's paths on the service: "/viewer?id=ID", a shared lab's page, and
// "/viewer/ID.png", its bench's picture.
// The page names substances and equations with the built-in tables and every published
// update.
void addViewerRoutes(WebService& service, ViewerTables& tables, BenchPicture& pictures);

// The service's address as the request reached it ("http://" and its Host header), for the
// absolute addresses of the link preview; the loopback address when the header is no host.
std::string publicBase(const WebRequest& request);
