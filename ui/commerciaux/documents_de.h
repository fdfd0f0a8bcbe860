#pragma once

class DocumentsService;
class SessionController;

// The open company's quotes and invoices; the service exists whenever a
// company is open, the only time these pages are shown.
DocumentsService &documentsDe(SessionController &session);
