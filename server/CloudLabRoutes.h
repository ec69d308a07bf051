#pragma once

class WebService;

// The paths the app asks under "/CloudLab/": database updates and lab uploads.
void addCloudLabRoutes(WebService& service);
